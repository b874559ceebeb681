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

/// A hovering bat: while the player is within attackRange it weaves towards a point
/// two units above the player and strikes at most once every attackCooldown; out
/// of range it weaves back to its post. A strike hurts only within 2 units.
///
/// Touching the bat does not hurt: contact counts only while a strike is being
/// resolved, and a strike is resolved inside one frame update.
///
/// `speed` is the flying speed, units/s. The bat moves its object directly.
class BatEnemy : public Enemy {
public:
    /// 3D distance to the player within which the bat pursues and strikes, units.
    float attackRange = 7.0f;
    /// Least game time between two strikes, s.
    float attackCooldown = 0.5f;
    /// Width of the sideways weave, units.
    float curveAmplitude = 1.0f;
    /// Speed of the weave, radians per second.
    float curveFrequency = 0.3f;
    /// The post the bat returns to; its position on the first frame.
    glm::vec3 originalPosition{0.0f};
    /// True only while a strike is being resolved.
    bool isAttacking = false;
    /// Game time of the last strike, s.
    float lastAttackTime = 0.0f;
    /// Scaled time the bat has been updated, s; the phase of the weave.
    float timeSinceStart = 0.0f;
    /// Explosion of a contact during a strike, and its sound.
    engine::Prefab destroyEffect;
    engine::AudioClip blast;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void Strike(const glm::vec3& playerPosition);
    /// Weaves towards `goal` from the line of flight towards `towards`.
    void FlyTowards(const glm::vec3& towards, const glm::vec3& goal);
};

}  // namespace game
