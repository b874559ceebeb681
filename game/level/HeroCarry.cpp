/*
 * Builds the pair of callbacks that save and restore the hero around a reload. Each looks the hero
 * up afresh in the current scene, and both hold the world by reference, so it must outlive them.
 */
#include "game/level/HeroCarry.h"

#include "engine/app/World.h"
#include "game/player/PlayerMovement.h"

namespace game {

engine::SceneWatcher::Carry HeroCarry(engine::World& world) {
    engine::SceneWatcher::Carry carry;
    carry.keep = [&world]() -> nlohmann::json {
        const PlayerMovement* hero = world.GetScene().FindBehaviour<PlayerMovement>();
        // A null result fails the is_object test in restore, which then changes nothing.
        if (!hero) return nullptr;
        const glm::vec3 p = hero->GetTransform().Position();
        return {{"x", p.x}, {"y", p.y}, {"health", hero->health}};
    };
    carry.restore = [&world](const nlohmann::json& kept) {
        PlayerMovement* hero = world.GetScene().FindBehaviour<PlayerMovement>();
        if (!hero || !kept.is_object()) return;
        hero->MoveTo({kept["x"].get<float>(), kept["y"].get<float>()});
        hero->health = kept["health"].get<float>();
    };
    return carry;
}

}  // namespace game
