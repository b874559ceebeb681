#pragma once

#include "Atlas.h"

namespace artgen {

/// The interface at the 1280 x 720 reference size. Drawn as pixel art and stored
/// doubled, so one art pixel is 2 x 2 screen pixels like the game world. 9-slice
/// sprites carry their borders: button_normal|pressed|disabled, button_green*,
/// panel, panel_parchment, slider_bar, slider_fill, healthbar_frame, healthbar_fill.
Atlas BuildUiAtlas();

}  // namespace artgen
