/*
 * Supplies the typewriter with its two links to the panel: a test for a tap in the current frame
 * and an action that hides the panel. Continue stores a frame number that the test compares, so a
 * tap lapses by itself.
 */
#include "game/flow/CutsceneDialogBase.h"

#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "game/flow/Typewriter.h"

namespace game {

void CutsceneDialogBase::Describe(engine::TypeBuilder& t) {
    t.Field("dialog", &CutsceneDialogBase::dialog).Operation("Continue", &CutsceneDialogBase::Continue);
}

void CutsceneDialogBase::Continue() {
    if (const engine::Time* time = Svc().time) {
        continueFrame_ = time->FrameCount();
        continued_ = true;
    }
}

// A tap in frame 120 counts in frame 120 and no longer in 121. continued_ is needed because
// continueFrame_ starts at 0, which would otherwise match frame 0 without a tap.
bool CutsceneDialogBase::TappedThisFrame() const {
    const engine::Time* time = Svc().time;
    return continued_ && time && continueFrame_ == time->FrameCount();
}

engine::Sequence CutsceneDialogBase::WriteText(std::string text, float interval, engine::FontRef font,
                                               engine::Color color, engine::Ref<engine::UiText> holder) {
    // The callbacks hold a Ref and look it up on each call, so they do nothing once this component
    // is gone.
    engine::Ref<CutsceneDialogBase> self(this);
    return Typewriter::Write(*Svc().input, std::move(text), interval, std::move(font), color, std::move(holder),
                             [self] {
                                 const CutsceneDialogBase* typewriter = self.Get();
                                 return typewriter && typewriter->TappedThisFrame();
                             },
                             [self] {
                                 if (CutsceneDialogBase* typewriter = self.Get())
                                     if (engine::GameObject* panel = typewriter->dialog.Get()) panel->SetActive(false);
                             });
}

}  // namespace game
