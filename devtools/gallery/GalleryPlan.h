#pragma once

#include <string>
#include <vector>

namespace engine {
class AssetLibrary;
class Atlas;
class Log;
class Scene;
class SceneManager;
class TypeRegistry;
struct Sprite;
}  // namespace engine

namespace gallery {

class GalleryBook;
class GalleryCatalog;

/// The order of the gallery: which art goes on which pages, at what size. Art the
/// manifest lists that no themed page takes (a new atlas, a new sprite) ends up on
/// "More art" pages at the end, so every sprite and clip is always shown.
class GalleryPlan {
public:
    struct Services {
        engine::AssetLibrary& assets;
        engine::Scene& scene;
        /// Null: no prefab effects and no after-image.
        engine::SceneManager* scenes = nullptr;
        const engine::TypeRegistry* types = nullptr;
        engine::Log* log = nullptr;
    };

    static void Build(GalleryBook& book, const GalleryCatalog& catalog, const Services& services);

    /// Sorts names by family (in `families` order, then the others by name), then by
    /// pose (idle, walk, run, ... death), then naturally. With no families the poses
    /// lead: "idle_3" before "attack1_0".
    static void SortByPose(std::vector<std::string>& names, const std::vector<std::string>& families);
};

}  // namespace gallery
