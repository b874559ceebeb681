#pragma once

#include "HeroPose.h"
#include "HeroSkin.h"
#include "Image.h"

namespace artgen {

/// Draws the hero, a small ember spirit with a flame crest, a cloak and a scarf, in
/// any pose and skin. The same pose in two skins differs only in colour.
class HeroPainter {
public:
    explicit HeroPainter(HeroSkin skin) : skin_(std::move(skin)) {}

    /// A `width` x `height` frame with the feet origin at column `originX` and the
    /// soles on the second row from the bottom (the outline takes the last row).
    Image Paint(const HeroPose& pose, int width, int height, int originX) const;

    const HeroSkin& Skin() const { return skin_; }

private:
    HeroSkin skin_;
};

}  // namespace artgen
