#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/AssetRoots.h"

namespace tools {

/// The picture Tiled shows for a prefab: the first sprite its objects draw (root
/// first, then children in order, nested prefabs included), cut from the generated
/// atlas and padded with transparency so that the prefab's root position is the
/// picture's centre. A tileset with object alignment "center" then places a tile
/// object's anchor exactly where the instance stands.
class PrefabPicture {
public:
    /// Where a prefab's sprite comes from.
    struct Source {
        std::string sprite;  // "atlas/name"
        /// The drawing object's position relative to the prefab root, in world units.
        double offsetX = 0;
        double offsetY = 0;
    };

    PrefabPicture(engine::AssetRoots roots, std::filesystem::path atlases)
        : roots_(std::move(roots)), atlases_(std::move(atlases)) {}

    /// The sprite prefab `name` draws first, or nothing when it draws none.
    std::optional<Source> Find(const std::string& name) const;
    /// Writes the padded picture of `source` to `png`; its size in pixels goes to
    /// `width` and `height`. The reason it failed, or "".
    std::string Write(const Source& source, const std::filesystem::path& png, int& width, int& height) const;

private:
    std::optional<Source> Search(const nlohmann::json& object, double x, double y, int depth) const;

    engine::AssetRoots roots_;
    std::filesystem::path atlases_;
};

}  // namespace tools
