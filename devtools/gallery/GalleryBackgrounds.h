#pragma once

namespace engine {
class AssetLibrary;
}

namespace gallery {

class GalleryBook;
class GalleryCatalog;

/// The background pages: each setting's far, mid and near layers stacked into one
/// drifting parallax view beside the layers on their own, then the loose scrolling
/// pictures (clouds, water) as long repeating strips.
class GalleryBackgrounds {
public:
    static void AddPages(GalleryBook& book, const GalleryCatalog& catalog, engine::AssetLibrary& assets);
};

}  // namespace gallery
