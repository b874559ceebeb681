/*
 * Registers the fields UI controls share as data, and reduces a control's flags and hold count to
 * one state, whose colour tints its graphic.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::DescribeCommon(TypeBuilder& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("navigable", &Selectable::navigable)
        .Field("touchOnly", &Selectable::touchOnly)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Operation("SetInteractable", &Selectable::SetInteractable);
}

UiGraphic* Selectable::Graphic() const {
    // Looked up afresh on each call, so a changed targetGraphic counts from the next tint; the
    // result is null when neither graphic exists.
    if (UiGraphic* g = targetGraphic.Get()) return g;
    return Object().Get<UiGraphic>();
}

Selectable::State Selectable::StateFor(bool highlighted) const {
    // The order ranks the states: with interactable off and one hold left, the result is Disabled,
    // not Pressed, and a held control ignores `highlighted`.
    if (!interactable) return State::Disabled;
    if (IsHeld()) return State::Pressed;
    return highlighted ? State::Highlighted : State::Normal;
}

void Selectable::ApplyTint(bool highlighted) {
    UiGraphic* g = Graphic();
    if (!g) return;
    switch (StateFor(highlighted)) {
        case State::Normal: g->SetTint(normalColor); break;
        case State::Highlighted: g->SetTint(highlightedColor); break;
        case State::Pressed: g->SetTint(pressedColor); break;
        case State::Disabled: g->SetTint(disabledColor); break;
    }
}

}  // namespace engine
