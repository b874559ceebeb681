/*
 * Wraps the shared typewriter sequence and adds a final step that hides this component's panel.
 */
#include "game/flow/CutsceneDialogBase.h"

#include "engine/ui/UiText.h"
#include "game/flow/Typewriter.h"

namespace game {

void CutsceneDialogBase::Describe(engine::TypeBuilder& t) { t.Field("dialog", &CutsceneDialogBase::dialog); }

engine::Sequence CutsceneDialogBase::WriteText(std::string text, float interval, engine::FontRef font,
                                               engine::Color color, engine::Ref<engine::UiText> holder) {
    // The callback runs long after this call returns. It holds a Ref instead of `this`, so it can
    // check that the component still exists.
    engine::Ref<CutsceneDialogBase> self(this);
    // The input service is dereferenced here, so it must be present.
    return Typewriter::Write(*Svc().input, std::move(text), interval, std::move(font), color, std::move(holder),
                             [self] {
                                 if (CutsceneDialogBase* typewriter = self.Get())
                                     if (engine::GameObject* panel = typewriter->dialog.Get()) panel->SetActive(false);
                             });
}

}  // namespace game
