#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/FontRef.h"

namespace engine {
class UiText;
}

namespace game {

/// A dialogue typewriter: types a text into a label, waits for key A (or Enter, the
/// pad's Y, or a click or tap on the panel), then clears the label and hides its
/// dialogue panel.
class CutsceneDialogBase : public engine::Behaviour {
public:
    /// The dialogue panel hidden when the text is done.
    engine::Ref<engine::GameObject> dialog;

    static void Describe(engine::TypeBuilder& t);

    /// The panel's own button: closes a finished text in the frame of the click or
    /// tap; one made while the text is still typing does nothing.
    void Continue();

    /// One UTF-16 code unit of `text` per `interval` scaled seconds into `holder`, in
    /// `font` and `color`. The caller starts the returned sequence.
    engine::Sequence WriteText(std::string text, float interval, engine::FontRef font, engine::Color color,
                               engine::Ref<engine::UiText> holder);

private:
    bool TappedThisFrame() const;

    /// Frame of the latest Continue; none before the first.
    std::uint64_t continueFrame_ = 0;
    bool continued_ = false;
};

}  // namespace game
