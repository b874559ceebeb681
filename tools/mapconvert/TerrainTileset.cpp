/*
 * Works out the tile grid of a terrain atlas from its sprite rectangles and uses it both to
 * describe a Tiled tileset and to number map cells. The constructor matches legend characters to
 * atlas sprites, derives margin, spacing and size, then fills two lookups: sprite name to tile id,
 * and tile id to character and kind. Document writes the second lookup out as tile properties,
 * while CellTile goes through both to pick a cell's piece. Both rely on a constructor that
 * finished with `error` empty.
 */
#include "tools/mapconvert/TerrainTileset.h"

#include <algorithm>
#include <climits>

#include "engine/render/TilemapRenderer.h"
#include "engine/scene/TileGrid.h"

namespace tools {

using nlohmann::json;

namespace {

constexpr int kTile = 32;  // pixels of one terrain cell in the atlas and the map

const char* const kPlatformPieces[] = {"platform_left", "platform_mid", "platform_right", "platform_single"};
const char* const kInnerCorners[] = {"ne", "nw", "se", "sw"};

json Property(const std::string& name, const char* type, json value) {
    return json{{"name", name}, {"type", type}, {"value", std::move(value)}};
}

}  // namespace

// Keeps a reference to `art`, which Document reads later, so `art` must outlive this object. A
// failure sets `error` and returns early, leaving the grid and lookups empty or partly filled.
TerrainTileset::TerrainTileset(const SceneToMap::Art& art, const std::string& atlasName, const json& legend,
                               const std::string& solid, const std::string& platforms)
    : art_(art), atlasName_(atlasName), legend_(legend), solid_(solid), platforms_(platforms) {
    const json& sprites = art.terrainAtlas.value("sprites", json::object());
    // Which sprites each character may be drawn with.
    std::map<std::string, Piece> wanted;
    for (auto it = legend.begin(); it != legend.end(); ++it) {
        const char glyph = it.key()[0];
        const std::string kind = it.value().get<std::string>();
        std::vector<std::string> names = {kind};
        for (int mask = 0; mask < 16; ++mask) names.push_back(kind + "_" + std::to_string(mask));
        for (const char* corner : kInnerCorners) names.push_back(kind + "_inner_" + corner);
        // One character owns the platform pieces; the others draw their kind's pieces.
        if (!platforms.empty() && platforms[0] == glyph)
            for (const char* piece : kPlatformPieces) names.push_back(piece);
        for (const std::string& n : names) {
            if (!sprites.contains(n)) continue;
            // emplace keeps the first claim on a sprite. The same character claiming it again is
            // harmless; a different one is an error, since a tile carries a single character.
            auto [at, added] = wanted.emplace(n, Piece{glyph, kind});
            if (!added && at->second.glyph != glyph) {
                error = std::string("terrain characters '") + at->second.glyph + "' and '" + glyph +
                        "' are drawn with the same sprite " + n + ", so a map cell could not tell them apart";
                return;
            }
        }
    }
    if (wanted.empty()) {
        error = "atlas " + atlasName + " has none of the legend's sprites";
        return;
    }
    // One margin serves both axes: the smallest x or y of the wanted sprites. The step is the
    // smallest distance beyond it, so offsets 2, 36 and 70 give margin 2, step 34 and spacing 2.
    margin_ = INT_MAX;
    int step = INT_MAX;
    for (const auto& [name, piece] : wanted) {
        const json& r = sprites[name]["rect"];
        margin_ = std::min({margin_, r[0].get<int>(), r[1].get<int>()});
    }
    for (const auto& [name, piece] : wanted) {
        const json& r = sprites[name]["rect"];
        for (int v : {r[0].get<int>(), r[1].get<int>()})
            if (v > margin_) step = std::min(step, v - margin_);
    }
    // Every wanted sprite sits at the margin on both axes, so no distance can be measured; tiles
    // are then taken as touching.
    if (step == INT_MAX) step = kTile;
    spacing_ = step - kTile;
    // The last tile has no spacing after it, so one spacing is added before dividing: width 138
    // with margin 2 and step 34 gives 138 / 34 = 4 columns.
    columns_ = (art.terrainImageWidth - margin_ + spacing_) / step;
    rows_ = (art.terrainImageHeight - margin_ + spacing_) / step;
    for (const auto& [name, piece] : wanted) {
        const json& r = sprites[name]["rect"];
        const int x = r[0], y = r[1], w = r[2], h = r[3];
        if (spacing_ < 0 || w != kTile || h != kTile || (x - margin_) % step != 0 || (y - margin_) % step != 0) {
            error = "atlas " + atlasName + " is not a regular grid of " + std::to_string(kTile) + "-pixel tiles: sprite " +
                    name + " at " + std::to_string(x) + ", " + std::to_string(y) + " (" + std::to_string(w) + "x" +
                    std::to_string(h) + ")";
            return;
        }
        // Ids run row by row from 0: with 4 columns, margin 2 and step 34, a sprite at 70, 36 is 1
        // * 4 + 2 = 6.
        const int id = (y - margin_) / step * columns_ + (x - margin_) / step;
        ids_[name] = id;
        pieces_[id] = piece;
    }
}

json TerrainTileset::Document() const {
    json tiles = json::array();
    // Only tiles matched to the legend get an entry, though `tilecount` covers the whole grid.
    for (const auto& [id, piece] : pieces_) {
        json props = json::array({Property("char", "string", std::string(1, piece.glyph)),
                                  Property("solid", "bool", solid_.find(piece.glyph) != std::string::npos),
                                  Property("sprite", "string", piece.kind)});
        tiles.push_back({{"id", id}, {"properties", props}});
    }
    return {{"type", "tileset"},
            {"version", "1.8"},
            {"tiledversion", "1.8.2"},
            {"name", "terrain"},
            {"image", art_.terrainImage},
            {"imagewidth", art_.terrainImageWidth},
            {"imageheight", art_.terrainImageHeight},
            {"tilewidth", kTile},
            {"tileheight", kTile},
            {"margin", margin_},
            {"spacing", spacing_},
            {"columns", columns_},
            {"tilecount", TileCount()},
            {"properties", json::array({Property("atlas", "string", atlasName_)})},
            {"tiles", tiles}};
}

int TerrainTileset::IdOf(const std::string& sprite) const {
    auto it = ids_.find(sprite);
    // Failure is -1 because 0 is a valid tile id.
    return it == ids_.end() ? -1 : it->second;
}

long long TerrainTileset::CellTile(const engine::TileGrid& grid, int x, int y) const {
    const char c = grid.At(x, y);
    if (c == '.' || c == ' ') return 0;
    const std::string kind = legend_.value(std::string(1, c), std::string());
    int id = -1;
    // The same choice the tilemap renderer makes, so the map looks as the level plays.
    if (grid.IsSolid(x, y) && platforms_.find(c) != std::string::npos && !grid.IsSolid(x, y - 1) &&
        !grid.IsSolid(x, y + 1)) {
        const bool left = grid.IsSolid(x - 1, y), right = grid.IsSolid(x + 1, y);
        // A solid neighbour on the left only makes this cell the right end of the platform, and
        // the reverse.
        id = IdOf(left && right ? "platform_mid" : left ? "platform_right" : right ? "platform_left" : "platform_single");
        // A platform piece owned by another character would change the cell's meaning, so the
        // kind's own pieces are tried instead.
        if (id >= 0 && pieces_.at(id).glyph != c) id = -1;
    }
    if (id < 0) id = IdOf(kind + "_" + std::to_string(engine::TilemapRenderer::NeighbourMask(grid, x, y)));
    if (id < 0) id = IdOf(kind);
    // Last resort: the lowest-numbered piece that carries this character, which keeps the cell's
    // meaning even if the look differs.
    if (id < 0)
        for (const auto& [at, piece] : pieces_)
            if (piece.glyph == c) {
                id = at;
                break;
            }
    return id < 0 ? 0 : id + 1;
}

}  // namespace tools
