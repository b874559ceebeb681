#pragma once

#include <string>

#include "devtools/gallery/GalleryEffectStage.h"

namespace gallery {

/// One effect the gallery can replay: what it is called, a line about it, where on
/// its stage it starts and how to make an instance.
struct GalleryEffect {
    /// Where an effect starts on its stage.
    enum class Anchor { Floor, Middle, Top };

    std::string name;
    std::string description;
    Anchor anchor = Anchor::Middle;
    /// Seconds between replays; 0 = made once each time the page shows (effects that
    /// run on by themselves).
    float interval = 2.5f;
    /// How much room it needs: an ordinary stage, one two stages wide (debris thrown
    /// far), or a page of its own (a full-screen confetti rain).
    enum class Room { Stage, Wide, Page };
    Room room = Room::Stage;
    GalleryEffectStage::Spawner spawn;
};

}  // namespace gallery
