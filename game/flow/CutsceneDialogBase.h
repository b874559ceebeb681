#pragma once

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

/// A dialogue typewriter: types a text into a label, waits for key A, then clears
/// the label and hides its dialogue panel.
class CutsceneDialogBase : public engine::Behaviour {
public:
    /// The dialogue panel hidden when the text is done.
    engine::Ref<engine::GameObject> dialog;

    static void Describe(engine::TypeBuilder& t);

    /// One UTF-16 code unit of `text` per `interval` scaled seconds into `holder`, in
    /// `font` and `color`. The caller starts the returned sequence.
    engine::Sequence WriteText(std::string text, float interval, engine::FontRef font, engine::Color color,
                               engine::Ref<engine::UiText> holder);
};

}  // namespace game
