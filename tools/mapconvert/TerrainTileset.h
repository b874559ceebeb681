#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/mapconvert/SceneToMap.h"

namespace engine {
class TileGrid;
}

namespace tools {

/// The terrain's Tiled tileset: a grid over the terrain atlas picture itself. The
/// atlas packs its terrain pieces as whole tiles on a regular grid (a margin, then
/// tiles a fixed spacing apart), so Tiled can cut it as it stands and the map shows
/// the very pixels the game draws. Each piece of a legend kind carries the kind's
/// character, whether it is solid and the kind (`char`, `solid`, `sprite`), so a map
/// cell may hold whichever piece the game would draw there and still mean its
/// character.
class TerrainTileset {
public:
    /// `legend`: character to kind; `solid`: the solid characters; `platforms`: the
    /// characters drawn as platforms where nothing solid is above or below them.
    TerrainTileset(const SceneToMap::Art& art, const std::string& atlasName, const nlohmann::json& legend,
                   const std::string& solid, const std::string& platforms);

    /// Why the atlas cannot serve as a grid tileset for this legend; empty when it can.
    std::string error;

    /// The tileset document.
    nlohmann::json Document() const;
    int TileCount() const { return columns_ * rows_; }
    /// The map's tile number (first gid 1) for cell x, y: the piece the tilemap
    /// renderer draws there; 0 for an empty cell.
    long long CellTile(const engine::TileGrid& grid, int x, int y) const;

private:
    struct Piece {
        char glyph;
        std::string kind;
    };
    int IdOf(const std::string& sprite) const;

    const SceneToMap::Art& art_;
    std::string atlasName_;
    nlohmann::json legend_;
    std::string solid_;
    std::string platforms_;
    int margin_ = 0;
    int spacing_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::map<std::string, int> ids_;
    std::map<int, Piece> pieces_;
};

}  // namespace tools
