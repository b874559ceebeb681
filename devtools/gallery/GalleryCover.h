#pragma once

namespace engine {
class AssetLibrary;
}

namespace gallery {

class GalleryBook;

/// The first page: the logo, the three heroes large and idling, the app icon, and
/// what the pages after it hold.
class GalleryCover {
public:
    static void AddPage(GalleryBook& book, engine::AssetLibrary& assets);
};

}  // namespace gallery
