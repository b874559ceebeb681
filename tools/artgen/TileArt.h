#pragma once

#include "Atlas.h"

namespace artgen {

/// Terrain and its dressing: for the kinds "ground" and "stone", the 16 autotile
/// pieces "<kind>_<mask>" (mask bits say which neighbours are solid: up 1, right 2,
/// down 4, left 8), the inner-corner overlays "<kind>_inner_<ne|nw|se|sw>", the
/// one-way planks "platform_left|mid|right|single", all 32 x 32 with the pivot at the
/// bottom-left, and decorations "deco_*" standing on their bottom centre (hanging
/// ones — stalactites, vines — from their top centre), with the clip "deco_torch".
Atlas BuildTilesAtlas();

}  // namespace artgen
