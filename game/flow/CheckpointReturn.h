#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoadedEvent.h"

namespace engine {
class Scene;
}

namespace game {

/// Takes a level's progress through checkpoints across a reload of that level (the
/// menus' "Checkpoint" button): it lives on an object that survives the load, takes
/// the checkpoints the player had taken out of the reloaded level before they have
/// a frame, and in the level's first frame puts the player at the respawn point it
/// had, then goes. Coins, lives and the level timer are whatever the reload leaves.
class CheckpointReturn : public engine::Behaviour {
public:
    /// The level the progress belongs to; a load of any other scene drops it.
    std::string level;
    /// Where the player respawned before the reload (x, y).
    glm::vec2 respawnPoint{0.0f, 0.0f};
    /// Object paths of the level's checkpoints that had not been taken.
    std::vector<std::string> untaken;

    static void Describe(engine::TypeBuilder& t);

    /// Remembers the player's respawn point and the untaken checkpoints of the
    /// running level `levelName` until that level has been loaded again. Does
    /// nothing in a scene without a player.
    static void Carry(engine::Scene& scene, const std::string& levelName);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void SceneLoaded(const std::string& sceneName);
    void PlacePlayer();

    engine::SceneLoadedSubscription sceneLoaded_;
    bool arrived_ = false;
};

}  // namespace game
