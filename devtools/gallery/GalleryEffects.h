#pragma once

#include <string>
#include <vector>

#include "devtools/gallery/GalleryEffect.h"

namespace gallery {

class GalleryBook;

/// Effect pages: a grid of stages, each replaying one effect at the game's scale
/// with its name and what it is for.
class GalleryEffects {
public:
    static void AddPages(GalleryBook& book, const std::string& title, const std::string& subtitle,
                         const std::vector<GalleryEffect>& effects);
};

}  // namespace gallery
