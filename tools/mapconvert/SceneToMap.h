#pragma once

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
    /// The tileset the map names, written beside it.
    static constexpr const char* kTilesetFile = "terrain.tsj";

    struct Output {
        nlohmann::json map;
        nlohmann::json tileset;
        /// Why the scene cannot be converted; empty on success.
        std::string error;
    };

    /// `templateObjects`: the object list of the level template the map will name.
    static Output Convert(const nlohmann::json& scene, const nlohmann::json& templateObjects,
                          const engine::TypeRegistry& types);
};

}  // namespace tools
