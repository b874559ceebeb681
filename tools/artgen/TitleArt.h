#pragma once

#include "Atlas.h"

namespace artgen {

/// The game's logo, sprite "logo": "EMBERLEAP" in chunky pixel letters with a hot
/// gradient, a dark extruded base and flames licking up from the letters
/// (640 x 160, drawn at half size and doubled).
Atlas BuildTitleAtlas();

/// The app icon, sprite "icon": the hero's glowing face under its flame crest on a
/// rounded night-blue tile (256 x 256, drawn at a quarter and enlarged).
Atlas BuildIconAtlas(const Atlas& hero);

}  // namespace artgen
