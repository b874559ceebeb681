#pragma once

#include <string>
#include <vector>

namespace engine {
class AssetLibrary;
class TileGrid;
}  // namespace engine

namespace gallery {

class GalleryBook;

/// The terrain page: ground and stone tiles joined by the game's own tilemap into a
/// small level that uses every neighbour mask of both kinds and every inner corner,
/// dressed with the decorations, platforms and a burning torch, at the game's scale.
class GalleryTerrain {
public:
    /// Rows of the sample ('#' ground, '=' stone; row 0 on top). The outer columns
    /// and the rows under the view are there so the visible edges join on.
    static const std::vector<std::string>& Rows();

    static void AddPage(GalleryBook& book, engine::AssetLibrary& assets);

    /// The inner-corner overlay names ("ne", "nw", "se", "sw") cell (x, y) needs.
    static std::vector<std::string> InnerCorners(const engine::TileGrid& grid, int x, int y);
};

}  // namespace gallery
