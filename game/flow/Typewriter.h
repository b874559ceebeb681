#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/FontRef.h"

namespace engine {
class Input;
class UiText;
}  // namespace engine

namespace game {

/// The typewriter that the in-game menu and the cutscene dialogues share: types a
/// text into a label one UTF-16 code unit per `interval` scaled seconds, waits until
/// the reader goes on (see GoesOn), then clears the label and calls `finish`.
class Typewriter {
public:
    /// The sequence does nothing until its owner starts it. `input` must outlive it.
    /// `tapped` (may be empty) tells whether the panel was clicked or tapped this frame.
    static engine::Sequence Write(const engine::Input& input, std::string text, float interval,
                                  engine::FontRef font, engine::Color color, engine::Ref<engine::UiText> holder,
                                  std::function<bool()> tapped, std::function<void()> finish);

    /// Key A held closes a finished text. A is also a move key, so a press that
    /// moves no one closes it too: Enter, or the pad's Y (its A jumps, and a jump
    /// carries the player out of a guide's area and back in, which opens the
    /// dialogue again).
    static bool GoesOn(const engine::Input& input);
};

}  // namespace game
