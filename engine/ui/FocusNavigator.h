#pragma once

#include <vector>

#include <SDL.h>

#include "engine/ui/Selectable.h"

namespace engine {

/// Picks where keyboard or gamepad focus goes among on-screen rects (view pixels).
class FocusNavigator {
public:
    /// The index of the rect nearest to `from` in `direction` (its centre must lie
    /// that way), preferring rects in line with it over nearer ones off to the side;
    /// -1 when none lies that way. `exclude` (the focused one's index) is skipped.
    static int PickInDirection(const SDL_FRect& from, const std::vector<SDL_FRect>& rects, NavDirection direction,
                               int exclude);
    /// The next (or previous) index in order, wrapping around.
    static int Cycle(int current, int count, bool backwards);
};

}  // namespace engine
