#pragma once

#include "Atlas.h"

namespace artgen {

/// Small effect sprites for the engine's particle systems: dust puffs, hit sparks,
/// impact stars, confetti in seven colours (with square paper pieces of each for
/// falling showers), burst rings, heal sparkles, embers, flames, smoke, leaves,
/// drops, twinkles, explosions and the soft shapes (soft, glow, trail) the engine
/// tints itself.
Atlas BuildParticlesAtlas();

}  // namespace artgen
