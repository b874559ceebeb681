/*
 * Builds a gallery page that shows a small level at twice the art size. AddPage hands the rows to
 * a tile grid, lets the tilemap draw the joined tiles, then walks the same grid to tell the page
 * which sprites appear. Platforms, decorations and torches follow as separate sprites, placed by
 * cell from the same corner and tile size. Their cell numbers are written by hand, so a change to
 * Rows means checking those tables too. A sprite the atlas does not have is skipped.
 */
#include "devtools/gallery/GalleryTerrain.h"

#include "devtools/gallery/GalleryBook.h"
#include "devtools/gallery/GalleryStyle.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/scene/TileGrid.h"

namespace gallery {

namespace style = gallery_style;

namespace {

// The game's scale: one art pixel is two view pixels, a tile 64.
constexpr float kZoom = 2.0f;
constexpr float kTile = 64.0f;
// The grid's top-left corner in the view: one hidden column on the left, its first
// row just under the title band.
constexpr float kLeft = -kTile;
constexpr float kTop = style::kBandHeight + 16.0f;

// The cell is the solid one the sprite touches, not the empty one beside it: deco_sign at (2, 8)
// rests on the ground cell of row 8 and rises above it.
struct Decoration {
    const char* sprite;
    int x, y;
    /// Hangs from the cell's bottom edge instead of standing on its top.
    bool hangs;
};

// Standing on the surfaces and hanging under the overhangs of Rows().
constexpr Decoration kDecorations[] = {
    {"deco_sign", 2, 8, false},       {"deco_grass_0", 3, 8, false},      {"deco_mushroom_0", 5, 8, false},
    {"deco_fence", 6, 8, false},      {"deco_grass_1", 7, 8, false},      {"deco_rock_0", 9, 8, false},
    {"deco_grass_2", 4, 6, false},    {"deco_grass_0", 3, 2, false},      {"deco_mushroom_1", 8, 3, false},
    {"deco_rock_1", 10, 3, false},    {"deco_grass_1", 11, 3, false},     {"deco_vine", 8, 4, true},
    {"deco_vine", 11, 4, true},       {"deco_rock_0", 12, 1, false},      {"deco_skull", 14, 8, false},
    {"deco_crystal_0", 16, 8, false}, {"deco_crystal_1", 17, 8, false},   {"deco_rock_1", 18, 8, false},
    {"deco_crystal_1", 15, 6, false}, {"deco_stalactite_1", 16, 5, true}, {"deco_stalactite_0", 18, 5, true},
    {"deco_crystal_0", 18, 2, false}, {"deco_skull", 19, 8, false},
};

// Like a standing decoration, a torch names the solid cell under its foot.
struct Torch {
    int x, y;
};
constexpr Torch kTorches[] = {{8, 8}, {13, 8}, {20, 4}};

// Unlike a decoration, a piece names the empty cell it occupies and is drawn from that cell's
// top-left corner.
struct PlatformPiece {
    const char* sprite;
    int x, y;
};
constexpr PlatformPiece kPlatforms[] = {
    {"platform_left", 12, 5},
    {"platform_mid", 13, 5},
    {"platform_right", 14, 5},
    {"platform_single", 6, 1},
};

}  // namespace

// The rows are built on the first call and kept until the program exits, so the returned reference
// stays valid. Each row has 22 characters; at 64 a tile, columns 1 to 20 cover view x from 0 to
// 1280.
const std::vector<std::string>& GalleryTerrain::Rows() {
    static const std::vector<std::string> rows = {
        "......................",  //
        "............#.........",  //
        "..###............===..",  //
        ".......#####..=.......",  //
        ".......#####....=====.",  //
        ".........#......=====.",  //
        "....#....#.....=...=..",  //
        "....#..........=......",  //
        "..########...=======..",  //
        "..########...=======..",  //
        "..########...=======..",  //
        "..########...=======..",  //
    };
    return rows;
}

// Unpacks the renderer's corner bits into names, lowest bit first. The loop stops after kInnerSW,
// so that has to remain the highest corner bit. A cell with no bits set gives an empty list.
std::vector<std::string> GalleryTerrain::InnerCorners(const engine::TileGrid& grid, int x, int y) {
    std::vector<std::string> out;
    const int corners = engine::TilemapRenderer::InnerCorners(grid, x, y);
    for (int bit = 1; bit <= engine::TilemapRenderer::kInnerSW; bit <<= 1)
        if (corners & bit)
            out.emplace_back(engine::TilemapRenderer::InnerCornerName(static_cast<engine::TilemapRenderer::InnerCorner>(bit)));
    return out;
}

void GalleryTerrain::AddPage(GalleryBook& book, engine::AssetLibrary& assets) {
    GalleryPageBuilder page = book.AddPage(
        "Terrain — tiles joined by the tilemap",
        "ground (#) and stone (=): all 16 neighbour masks of each, inner corners, platforms and decorations, 2x",
        kZoom);
    const engine::Atlas* tiles = assets.GetAtlas("tiles");
    // The page is already in the book here, so without the atlas it stays there with its title and
    // no terrain.
    if (!tiles) return;

    engine::GameObject& terrain = page.NewObject("Terrain");
    terrain.GetTransform().SetPosition(page.ToWorld({kLeft, kTop}));
    auto& grid = terrain.AddBehaviour<engine::TileGrid>();
    grid.rows = Rows();
    // One world unit has to span kTile view pixels, or the sprites placed through cellTopLeft
    // drift off the tiles.
    grid.cellSize = 1.0f;
    grid.solid = "#=";
    auto& map = terrain.AddBehaviour<engine::TilemapRenderer>();
    map.atlas = tiles->Name();
    map.legend.kinds = {{'#', "ground"}, {'=', "stone"}};
    map.sortingLayer = "Midground";

    auto cellTopLeft = [](int x, int y) {
        return glm::vec2{kLeft + static_cast<float>(x) * kTile, kTop + static_cast<float>(y) * kTile};
    };
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x) {
            const char c = grid.At(x, y);
            if (!grid.IsSolid(x, y)) continue;
            // Repeats the legend given to the tilemap above; a new kind of tile needs an entry in
            // both, and in grid.solid.
            const std::string kind = c == '=' ? "stone" : "ground";
            // The sprite name is the kind and the mask in decimal, so a stone cell with mask 5
            // looks up "stone_5".
            if (const engine::Sprite* s =
                    tiles->FindSprite(kind + "_" + std::to_string(engine::TilemapRenderer::NeighbourMask(grid, x, y))))
                page.Shows(*s);
            // The tilemap draws the inner corners over its tiles itself.
            for (const std::string& corner : InnerCorners(grid, x, y))
                if (const engine::Sprite* s = tiles->FindSprite(kind + "_inner_" + corner)) page.Shows(*s);
        }
    for (const PlatformPiece& p : kPlatforms)
        if (const engine::Sprite* s = tiles->FindSprite(p.sprite))
            page.Sprite(*s, cellTopLeft(p.x, p.y), kZoom, "Midground", 2);
    // Decorations stand on the middle of the cell's top edge (or hang from its bottom).
    auto place = [&](const engine::Sprite& s, int x, int y, bool hangs) -> engine::SpriteRenderer& {
        const glm::vec2 size{static_cast<float>(s.w) * kZoom, static_cast<float>(s.h) * kZoom};
        // For cell (2, 8) the corner is (64, kTop + 512) and the anchor x is 96. A standing 16x24
        // sprite measures 32x48 in the view, so it is drawn from (80, kTop + 464).
        const glm::vec2 anchor = cellTopLeft(x, y) + glm::vec2{kTile * 0.5f, hangs ? kTile : 0.0f};
        return page.Sprite(s, {anchor.x - size.x * 0.5f, hangs ? anchor.y : anchor.y - size.y}, kZoom, "Default", 0);
    };
    for (const Decoration& d : kDecorations)
        if (const engine::Sprite* s = tiles->FindSprite(d.sprite)) place(*s, d.x, d.y, d.hangs);
    // The first frame is dereferenced to size and place the torch, so a clip without frames must
    // not get in.
    if (const engine::Clip* torch = tiles->FindClip("deco_torch"); torch && !torch->frames.empty())
        for (const Torch& t : kTorches) {
            engine::SpriteRenderer& r = place(*torch->frames.front(), t.x, t.y, false);
            page.Animate(r.Object(), *torch);
            page.Shows(*torch);
        }
}

}  // namespace gallery
