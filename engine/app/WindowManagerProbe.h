#pragma once

#include <SDL.h>

namespace engine {

/// Whether a window manager looks after `window`'s screen. On X11 fullscreen is a
/// request to the window manager (its _NET_WM_STATE protocol): on a bare X server or
/// a kiosk session nobody carries it out, yet SDL goes on as if the window had grown
/// to the display, so the picture is drawn for a size the window does not have. True
/// wherever the question does not arise (Wayland, other systems) or the window is
/// null. Main thread only; asks the X server, so call it on a switch, not per frame.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace engine
