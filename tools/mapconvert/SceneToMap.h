#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class TypeRegistry;
}

namespace tools {

/// Turns a JSON level scene into a Tiled map that loads to the same scene
/// (docs/scene-format.md, "Tiled maps"): the template's objects become map
/// properties and placements, the terrain a tile layer, groups object layers, the
/// other roots objects of `roots` layers, overrides typed properties with object
/// references, path points polylines. What a map cannot say another way stays JSON
/// text in the `components` and `children` properties.
class SceneToMap {
public:
    /// The build's pictures a map shows its world with.
    struct Art {
        /// The terrain atlas (atlases/tiles.json) and its picture, as the tileset names
        /// it, with its size in pixels.
        nlohmann::json terrainAtlas;
        std::string terrainImage;
        int terrainImageWidth = 0;
        int terrainImageHeight = 0;
        /// The prefab tileset (tiled/prefabs.tsj) as the map names it, and its tiles:
        /// prefab name to tile id and picture size in pixels.
        std::string prefabTileset;
        struct Picture {
            int id = 0;
            int width = 0;
            int height = 0;
        };
        std::map<std::string, Picture> pictures;
        int prefabTileCount = 0;

        /// Reads the build's generated assets folder; paths are named relative to
        /// `mapFolder`, where the maps go. The reason it failed goes to `error`.
        static Art Load(const std::filesystem::path& generatedAssets, const std::filesystem::path& mapFolder,
                        std::string& error);
    };

    /// The tileset the map names, written beside it.
    static constexpr const char* kTilesetFile = "terrain.tsj";
    /// The atlas the terrain tileset cuts; a level's terrain must draw from it.
    static constexpr const char* kTerrainAtlas = "tiles";

    struct Output {
        nlohmann::json map;
        nlohmann::json tileset;
        /// Why the scene cannot be converted; empty on success.
        std::string error;
    };

    /// `templateObjects`: the object list of the level template the map will name.
    static Output Convert(const nlohmann::json& scene, const nlohmann::json& templateObjects,
                          const engine::TypeRegistry& types, const Art& art);
};

}  // namespace tools
