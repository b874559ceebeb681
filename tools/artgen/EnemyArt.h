#pragma once

#include "Atlas.h"

namespace artgen {

/// The darkness creatures, all facing right. Clips: "brawler_idle|walk|run|attack|
/// hurt|death", "spiker_idle|walk|attack|hurt|death", "bat_fly|attack|hurt|death",
/// "swarmbat_fly|hurt|death", "missile_fly|explode". The attack clips carry a
/// "strike" event on the frame of the blow.
Atlas BuildEnemiesAtlas();

/// One frame (0..5) of a fireball blast `size` pixels square: grows, whitens, smokes.
Image PaintExplosion(int frame, int size);

constexpr int kBrawlerStrikeFrame = 3;
constexpr int kSpikerStrikeFrame = 2;
constexpr int kBatStrikeFrame = 2;

}  // namespace artgen
