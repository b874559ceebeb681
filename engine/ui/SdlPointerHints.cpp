/*
 * Turns off SDL's translation between touch and mouse, and recognises translated mouse events by
 * their device id.
 */
#include "engine/ui/SdlPointerHints.h"

namespace engine {

void SetPointerHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool IsTouchMouseEvent(const SDL_Event& event) {
    // `which` sits in a different union member per type, so the type is tested first.
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEMOTION: return event.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL: return event.wheel.which == SDL_TOUCH_MOUSEID;
        default: return false;
    }
}

}  // namespace engine
