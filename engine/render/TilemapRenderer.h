#pragma once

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
class TilemapRenderer : public Drawable {
public:
    TileLegend legend;
    std::string atlas = "tiles";

    static void Describe(TypeBuilder& t);

    /// Neighbour mask of cell (x, y) (row 0 at the top).
    static int NeighbourMask(const TileGrid& grid, int x, int y);
    /// The sprite chosen for cell (x, y), or null (empty cell or no such sprite).
    const Sprite* TileSprite(int x, int y);

    void Draw(Renderer& renderer, SDL_Renderer* target) override;

private:
    bool Refresh();

    std::vector<std::string> cachedRows_;
    std::string cachedAtlas_;
    TileLegend cachedLegend_;
    std::string cachedSolid_;
    const Atlas* atlas_ = nullptr;
    std::vector<const Sprite*> grid_;
    int width_ = 0;
    bool built_ = false;
};

}  // namespace engine
