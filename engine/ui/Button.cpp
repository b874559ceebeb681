/*
 * Exposes the button's call lists to scene data and fires them on pointer events and clicks.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Describe(TypeBuilder& t) {
    DescribeCommon(t);
    t.Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
}

void Button::Click() {
    if (Usable()) onClick.Invoke();
}

void Button::PointerDown(std::int64_t, glm::vec2) { onPointerDown.Invoke(); }

// Click checks Usable() after the up calls, so these can still prevent the click.
void Button::PointerUp(std::int64_t, glm::vec2, bool click) {
    onPointerUp.Invoke();
    if (click) Click();
}

}  // namespace engine
