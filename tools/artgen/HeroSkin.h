#pragma once

#include "Palette.h"

#include <string>

namespace artgen {

/// The colours that make one of the hero's three looks. Shapes and timing are the
/// same for every skin, so the atlases share all sprite and clip names.
struct HeroSkin {
    std::string name;  ///< atlas name, "hero_ember" etc.
    Ramp flame;        ///< crest, blade and swing: dark rim to hot core
    Pal flameLine;     ///< outline colour of the flame
    Ramp face;         ///< glowing head and hands
    Ramp cloak;
    Ramp scarf;
    Ramp legs;
    Ramp boots;
};

/// The three skins in shop order: ember (the default), frost, verdant.
HeroSkin EmberSkin();
HeroSkin FrostSkin();
HeroSkin VerdantSkin();

}  // namespace artgen
