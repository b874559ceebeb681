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
/// key A is held, then clears the label and calls `finish`.
class Typewriter {
public:
    /// The sequence does nothing until its owner starts it. `input` must outlive it.
    static engine::Sequence Write(const engine::Input& input, std::string text, float interval,
                                  engine::FontRef font, engine::Color color, engine::Ref<engine::UiText> holder,
                                  std::function<void()> finish);
};

}  // namespace game
