#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/enemies/Enemy.h"

namespace engine {
class Collider;
}

namespace game {

/// A missile that always flies along its nose (its local up axis) at `speed`
/// units/s and turns the nose towards `target` at a rate of rotateSpeed × the sine
/// of the angle between them. On touching a collider on the layer "Player" it
/// hurts that player, explodes and switches itself off for good: a spent missile
/// that something switches on again (a wake zone that lists it) goes straight
/// back off.
class HomingMissile : public Enemy {
public:
    /// What the missile steers towards; without one it is neither steered nor driven.
    engine::Ref<engine::GameObject> target;
    /// Explosion and its sound.
    engine::Prefab destroyEffect;
    engine::AudioClip blast;
    /// Turning rate factor, degrees per second.
    float rotateSpeed = 200.0f;

    static void Describe(engine::TypeBuilder& t);

    void OnEnabled() override;
    void OnPhysicsStep() override;
    void OnTriggerEntered(engine::Collider& other) override;

    /// It has exploded; it stays off for the rest of the scene.
    bool Spent() const { return spent_; }

    /// The angular velocity that turns a nose pointing along `up` towards `toTarget`
    /// (both world directions), degrees per second, positive anticlockwise.
    static float SteeringRate(glm::vec2 toTarget, glm::vec2 up, float rotateSpeed);

private:
    bool spent_ = false;
};

}  // namespace game
