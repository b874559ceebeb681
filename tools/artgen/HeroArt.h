#pragma once

#include "Atlas.h"
#include "HeroSkin.h"

namespace artgen {

/// The hero's atlas for one skin: every pose as a sprite "<clip>_<frame>" and the
/// clips idle, run, jump, fall, land, wallslide, dash, attack1, attack2, hurt, death.
/// Attack clips mark frame 0 "start" and the blow's frame "strike".
Atlas BuildHeroAtlas(const HeroSkin& skin);

/// The frame of the hero's swings at which the blade connects.
constexpr int kHeroStrikeFrame = 2;

}  // namespace artgen
