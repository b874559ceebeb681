/*
 * Keeps a value in 0..1 and mirrors it in the fill image. Pointer and navigation input both end in
 * SetValue, which stores the value, refreshes the fill and then notifies, so bound calls see the
 * finished state. A value loaded from data bypasses SetValue; Refresh clamps it without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/UiRect.h"

namespace engine {

void Slider::Describe(TypeBuilder& t) {
    DescribeCommon(t);
    t.Field("value", &Slider::value_)
        .Field("fill", &Slider::fill)
        .Field("keyStep", &Slider::keyStep)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so a step right at 1 notifies nobody, and a bound call that sets
    // the same value again does not recurse.
    if (value == value_) return;
    value_ = value;
    Refresh();
    NotifyChanged();
}

void Slider::Refresh() {
    value_ = std::clamp(value_, 0.0f, 1.0f);
    if (UiImage* image = fill.Get()) image->fillAmount = value_;
}

void Slider::NotifyChanged() {
    // Copy: a call may change the slider or its bindings.
    const std::vector<BoundCall> calls = onValueChanged.calls;
    // Taken once, so each call receives the same number even if an earlier one moves the slider.
    const Json current = value_;
    for (const BoundCall& c : calls) {
        Behaviour* target = c.target.Get();
        if (!target || !c.operation) continue;
        if (c.argument.is_null() && c.operation->argumentType == FieldCodec<float>::name)
            c.operation->Call(*target, &current);
        else
            c.operation->Call(*target, c.argument.is_null() ? nullptr : &c.argument);
    }
}

void Slider::SetFromView(glm::vec2 viewPosition) {
    const UiRect* rect = Object().Get<UiRect>();
    if (!rect || rect->ViewRect().w <= 0.0f) return;
    // With the rect at x 100 and 200 wide, a pointer at x 150 gives 0.25; a drag past either end
    // is clamped by SetValue.
    SetValue((viewPosition.x - rect->ViewRect().x) / rect->ViewRect().w);
}

void Slider::PointerDown(std::int64_t, glm::vec2 viewPosition) { SetFromView(viewPosition); }

void Slider::PointerDrag(std::int64_t, glm::vec2 viewPosition) {
    if (Usable()) SetFromView(viewPosition);
}

bool Slider::Navigate(NavDirection direction) {
    if (direction == NavDirection::Left) SetValue(value_ - keyStep);
    else if (direction == NavDirection::Right) SetValue(value_ + keyStep);
    else return false;
    // Left and Right count as used even at the ends of the range.
    return true;
}

}  // namespace engine
