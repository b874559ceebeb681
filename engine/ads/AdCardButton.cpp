/*
 * Runs onClick for a pointer click or a submit; only the submit also checks Usable().
 */
#include "engine/ads/AdCardButton.h"

namespace engine {

void AdCardButton::PointerUp(std::int64_t, glm::vec2, bool click) {
    if (click && onClick) onClick();
}

void AdCardButton::Submit() {
    if (Usable() && onClick) onClick();
}

}  // namespace engine
