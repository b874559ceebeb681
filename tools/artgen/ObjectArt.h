#pragma once

#include "Atlas.h"

namespace artgen {

/// Level objects: hazards (saw, spikes), pickups (coin, apple, gear), door,
/// checkpoint, goal flag, breakable crate and barrier, the sage who talks, plants,
/// moving platform, fling pad and wind, spawner pipe and portal.
Atlas BuildObjectsAtlas();

}  // namespace artgen
