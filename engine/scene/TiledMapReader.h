#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/AssetRoots.h"
#include "engine/scene/JsonFile.h"

namespace engine {

class TypeRegistry;

/// Turns a Tiled JSON map (.tmj, orthogonal, finite, CSV tile data) into the scene
/// document SceneBuilder reads; docs/scene-format.md describes the mapping. In short:
/// one tile = one world unit; the map property `originX`/`originY` is the world
/// position of the map's top-left corner. Tile layers become terrain objects (a
/// TileGrid from the tiles' `char`, `solid` and `sprite` properties, its collider and
/// renderer). Object layers become a root object holding their objects, or (layer
/// property `roots`) root objects themselves. An object's class (Tiled's `type`) names
/// its prefab; its properties are object members (`tag`, `layer`, ...) or field values
/// `[<path>:]<Type>.<field>[<index>|.<member>]...`, typed as the behaviour describes
/// its fields; object properties become object paths. A polyline's points become the
/// instance's path points. The map property `template` (default "Level", "" for none)
/// names `scenes/templates/<template>.json`, whose objects surround the map's
/// content; the map's own field-value properties and its unclassed objects named
/// after template objects tune and place them.
///
/// Tilesets and the template are read with the limits of every data file. Safe to use
/// from any thread while `types` is not being changed.
class TiledMapReader {
public:
    /// Most layers, objects and properties of one map, and tile cells of one layer.
    static constexpr std::size_t kMaxLayers = 1024;
    static constexpr std::size_t kMaxObjects = 100000;
    static constexpr std::size_t kMaxProperties = 4096;
    static constexpr std::size_t kMaxTilesets = 64;

    /// The template a map names when it names none.
    static constexpr const char* kDefaultTemplate = "Level";

    /// Reads the map file at `path`; tileset sources are relative to its folder.
    static JsonFile::Result Read(const std::filesystem::path& path, const AssetRoots& roots,
                                 const TypeRegistry* types);
    /// Translates a parsed map; `file` names it in errors and `folder` holds its
    /// tilesets. `types` (may be null) types the field values.
    static JsonFile::Result Translate(const nlohmann::json& map, const std::string& file,
                                      const std::filesystem::path& folder, const AssetRoots& roots,
                                      const TypeRegistry* types);
};

}  // namespace engine
