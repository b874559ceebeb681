#pragma once

#include <SDL.h>

namespace engine {

/// Sets SDL's hints so that each touch and each mouse action reaches the UI once:
/// touches make no synthetic mouse events and the mouse makes no synthetic touches.
/// Call before SDL_Init.
void SetPointerHints();

/// True for a mouse event SDL made up from a touch (skip it: the finger event
/// already carries it).
bool IsTouchMouseEvent(const SDL_Event& event);

}  // namespace engine
