#include "game/settings/TouchControlsVisibility.h"

#include <algorithm>

#include "engine/app/EngineConfig.h"

namespace game {

void TouchControlsVisibility::Describe(engine::TypeBuilder& t) {
    t.Field("hiddenAlpha", &TouchControlsVisibility::hiddenAlpha);
}

// Already faded in the frame the controls appear, so a level never opens with them.
void TouchControlsVisibility::OnEnabled() { Follow(); }

void TouchControlsVisibility::OnFrame() { Follow(); }

void TouchControlsVisibility::Follow() {
    const engine::EngineConfig* config = Svc().config;
    const bool wanted = config && config->GetBindings().WantsTouchControls();
    if (!wanted && !hidden_) Hide();
    if (wanted && hidden_) Show();
}

// The pictures get their own opacity back when the controls go away with the panel.
void TouchControlsVisibility::OnDisabled() {
    if (hidden_) Show();
}

void TouchControlsVisibility::Hide() {
    hidden_ = true;
    faded_.clear();
    std::vector<engine::UiGraphic*> graphics;
    Object().GetAllInChildren(graphics, true);
    const float alpha = std::clamp(hiddenAlpha, 0.0f, 1.0f);
    for (engine::UiGraphic* g : graphics) {
        // The opacity is recorded before it is scaled: with hiddenAlpha 0.25, a picture at 0.8
        // drops to 0.2 and gets its 0.8 back in Show.
        faded_.push_back({engine::Ref<engine::UiGraphic>(g), g->color.a});
        g->color.a *= alpha;
    }
}

void TouchControlsVisibility::Show() {
    hidden_ = false;
    for (const Faded& f : faded_)
        if (engine::UiGraphic* g = f.graphic.Get()) g->color.a = f.alpha;
    faded_.clear();
}

}  // namespace game
