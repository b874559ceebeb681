#pragma once

#include <set>
#include <string>
#include <vector>

#include "devtools/gallery/GalleryEffect.h"

namespace engine {
class AssetLibrary;
class Scene;
class SceneManager;
class TypeRegistry;
}  // namespace engine

namespace gallery {

/// Finds every particle effect in the prefab folders and makes each a replayable
/// gallery effect. A prefab made only of drawing parts (an effect prefab) replays
/// whole, as the game spawns it; a particle effect inside a prefab that does more (a
/// panel, the player) replays on its own, so the gallery never runs game logic out
/// of place. Prefabs naming behaviour types the game does not register are left out
/// with the reason.
class GalleryPrefabEffects {
public:
    struct Result {
        std::vector<GalleryEffect> effects;
        /// One line per prefab left out: its name and why.
        std::vector<std::string> skipped;
        /// The particle sprites the effects draw ("particles/spark_0").
        std::set<std::string> sprites;
    };

    /// `assets` (may be null) tells where the prefabs' pictures hang from.
    static Result Find(engine::Scene& scene, engine::SceneManager& scenes, const engine::TypeRegistry& types,
                       engine::AssetLibrary* assets);

    /// The behaviour types a prefab may hold to replay whole.
    static bool IsDrawingType(const std::string& type);
};

}  // namespace gallery
