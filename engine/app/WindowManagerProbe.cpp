#include "engine/app/WindowManagerProbe.h"

#include <SDL_syswm.h>

// SDL only describes X11 windows when it was built with X11 support, and the probe
// needs Xlib itself; without either, every window counts as looked after.
#if defined(EMBERLEAP_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define EMBERLEAP_PROBE_X11 1
#endif

#ifdef EMBERLEAP_PROBE_X11
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

#ifdef EMBERLEAP_PROBE_X11

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The window named by `property` on `on`, if it names exactly one.
std::optional<::Window> NamedWindow(Display* display, ::Window on, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) !=
        Success)
        return std::nullopt;
    std::optional<::Window> named;
    if (data && type == XA_WINDOW && format == 32 && count == 1) named = *reinterpret_cast<const ::Window*>(data);
    if (data) XFree(data);
    return named;
}

}  // namespace

bool WindowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // Every window manager that speaks the desktop standard names a window of its own
    // on the root, and that window names itself the same way.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return true;
    // A window manager that has gone can leave its root property behind, naming a
    // window that no longer exists: asking about that one is an X error, not a crash.
    XSync(display, False);
    const auto previous = XSetErrorHandler(IgnoreXError);
    const std::optional<::Window> named = NamedWindow(display, attributes.root, check);
    const bool running = named && NamedWindow(display, *named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
}

#else

bool WindowManagerRunning(SDL_Window*) { return true; }

#endif

}  // namespace engine
