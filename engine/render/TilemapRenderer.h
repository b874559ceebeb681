#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Drawable.h"

namespace engine {

class Atlas;
class TileGrid;
struct Sprite;

/// Which tile kind each terrain character is drawn as: {"#": "ground", "=": "stone"}.
struct TileLegend {
    std::map<char, std::string> kinds;
};
template <>
struct FieldCodec<TileLegend> {
    static constexpr const char* name = "tile legend {\"char\": \"kind\"}";
    static std::string Read(const Json& j, TileLegend& out, FieldReader& r);
    static Json Write(const TileLegend& v);
};

/// Draws the TileGrid on its object with the sprites of `atlas`: a cell of kind K
/// shows "K_<mask>", where the mask has bit 1 for a neighbour above, 2 right, 4
/// below, 8 left. Solid cells count solid neighbours; decoration characters (not
/// solid) count neighbours of the same character and fall back to the sprite "K".
///
/// A solid cell whose two neighbours along an edge are solid while the cell between
/// them diagonally is open (the inside of an L) also gets "K_inner_ne", "_nw", "_se"
/// or "_sw" drawn over it, when the atlas has them, so the bend shows its rim. Solid
/// characters listed in `platforms` that form a run one cell thick (open above and
/// below) are drawn as "platform_left", "platform_mid", "platform_right" or
/// "platform_single" by their neighbours in the run.
class TilemapRenderer : public Drawable {
public:
    TileLegend legend;
    std::string atlas = "tiles";
    /// Terrain characters whose one-cell-thick runs are drawn as platforms.
    std::string platforms;

    /// Inner-corner bits, see InnerCorners.
    enum InnerCorner : int { kInnerNE = 1, kInnerNW = 2, kInnerSE = 4, kInnerSW = 8 };
    using CornerSprites = std::array<const Sprite*, 4>;

    static void Describe(TypeBuilder& t);

    /// Neighbour mask of cell (x, y) (row 0 at the top).
    static int NeighbourMask(const TileGrid& grid, int x, int y);
    /// The inner corners of solid cell (x, y) as InnerCorner bits: kInnerNE when the
    /// cells above and to the right are solid and the one above-right is open, and so
    /// on; 0 for an open cell.
    static int InnerCorners(const TileGrid& grid, int x, int y);
    /// The corner's suffix of the sprite name ("ne", "nw", "se", "sw").
    static const char* InnerCornerName(InnerCorner corner);
    /// The sprite chosen for cell (x, y), or null (empty cell or no such sprite).
    const Sprite* TileSprite(int x, int y);
    /// The inner-corner sprites drawn over cell (x, y), ne, nw, se, sw (null = none).
    CornerSprites TileCorners(int x, int y);

    void Draw(Renderer& renderer, SDL_Renderer* target) override;

private:
    bool Refresh();

    std::vector<std::string> cachedRows_;
    std::string cachedAtlas_;
    TileLegend cachedLegend_;
    std::string cachedSolid_;
    const Atlas* atlas_ = nullptr;
    struct Cell {
        const Sprite* tile = nullptr;
        CornerSprites corners{};
    };
    std::string cachedPlatforms_;
    std::vector<Cell> grid_;
    int width_ = 0;
    bool built_ = false;
};

}  // namespace engine
