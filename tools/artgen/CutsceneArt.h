#pragma once

#include "Atlas.h"

namespace artgen {

/// The intro story as four 640 x 360 pictures — "story_hearth" (the last ember of
/// a dying hearth-fire), "story_theft" (darkness creatures carry the embers off),
/// "story_awaken" (the ember wakes as the hero), "story_journey" (setting out) —
/// and the looping clip "fire" of the hearth's flame. Uses the hero's and the
/// creatures' own sprites so the story matches the game.
Atlas BuildCutsceneAtlas(const Atlas& hero, const Atlas& enemies);

}  // namespace artgen
