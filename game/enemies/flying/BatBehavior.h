#pragma once

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/TypeRegistry.h"
#include "game/enemies/Enemy.h"

namespace engine {
class Collider;
}

namespace game {

/// A swarm bat: circles its spawn point until the player comes within attackRange,
/// then dives at a point just above the player for good and explodes on touching
/// the player. Circling moves the body kinematically; the dive sets its velocity.
class BatBehavior : public Enemy {
public:
    /// 2D distance to the player that starts the dive, units.
    float attackRange = 5.0f;
    /// Speed of the dive, units/s.
    float diveSpeed = 5.0f;
    /// Centre of the circling flight; (x, y) on the first frame.
    glm::vec2 originalPosition{0.0f};
    /// Set once the dive has started.
    bool isDiving = false;
    /// Radius of the circling flight, units.
    float erraticFlyRadius = 1.0f;
    /// Angular speed of the circling flight, radians per second.
    float erraticFlySpeed = 2.0f;
    /// Current angle of the circling flight, radians.
    float erraticFlyTime = 0.0f;
    /// Explosion spawned on touching the player, and its sound.
    engine::Prefab destroyEffect;
    engine::AudioClip blast;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void Circle();
    void CheckPlayer();
    void Dive();
};

}  // namespace game
