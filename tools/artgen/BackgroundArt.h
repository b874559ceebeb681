#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace artgen {

/// A picture that is not packed into an atlas.
struct NamedImage {
    std::string name;
    Image image;
};

/// The horizontally tiling parallax layers "<theme>_<far|mid|near>" for the themes
/// forest, cave and dusk (640 x 360; far is opaque, mid and near have transparency),
/// plus "clouds" and "water", seamless scrolling textures.
std::vector<NamedImage> BuildBackgrounds();

}  // namespace artgen
