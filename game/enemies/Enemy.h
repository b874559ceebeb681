#pragma once

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"

namespace game {

class SoundManager;

/// Base of every enemy: health and the hits it takes from the player, the three
/// sensing rays, the distance to the player, turning about, and the knock-back.
/// Derived enemies override OnCreated, OnFirstFrame and OnFrame and call these
/// versions first where they keep the base steps.
///
/// Units: world units, seconds, units per second for velocities.
class Enemy : public engine::Behaviour {
public:
    /// How long the death effect lives, s.
    float destroy_durration = 0.3f;
    /// Current health; set to maxHealth on the first frame, may go below 0.
    float health = 100.0f;
    float maxHealth = 100.0f;
    /// The two hit effects spawned by every hit (each carries a ParticleEffect).
    engine::Prefab HitPrefab;
    engine::Prefab HitPrefab1;
    /// Spawned where the enemy dies.
    engine::Prefab DestroyEfect;
    /// Radius of the melee blow's circle, units.
    float circleradius = 0.5f;
    /// Marker at the centre of the blow's circle.
    engine::Ref<engine::GameObject> attackposition;
    /// A knock-back is running; ground enemies freeze their state machine meanwhile.
    bool pushback = false;
    /// Length of the knock-back, scaled s.
    float pushbacktime = 0.2f;
    /// Knock-back velocity, units/s; x is multiplied by the player's facing.
    glm::vec2 pushbackPos{0.0f, 0.0f};
    /// Movement factor; each enemy kind says how it is used.
    float speed = 200.0f;
    /// Origins of the ground, wall and player rays.
    engine::Ref<engine::GameObject> groundCheck;
    engine::Ref<engine::GameObject> wallCheck;
    engine::Ref<engine::GameObject> playerCheck;
    /// Ray lengths, units.
    float wallCheckDistance = 0.0f;
    float groundCheckDistance = 0.0f;
    float playerCheckDistance = 0.0f;
    /// Layers that count as ground and wall, and as the player.
    engine::LayerMask groundLayer;
    engine::LayerMask playerLayer;
    bool isFacingRight = true;
    /// +1 facing right, -1 facing left.
    float facingDir = 1.0f;
    /// Found when created: the body on this object, the first animation controller on
    /// this object or its children, the active object tagged "Player", the scene's
    /// sound manager.
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Animator> animator;
    /// Attack range the states compare AttackDistance() with, units.
    float attackDistance = 1.0f;
    engine::Ref<engine::GameObject> player;
    engine::Ref<SoundManager> soundManager;
    /// Carried by every enemy record; nothing reads it.
    int totalcoincollected = 0;

    static void Describe(engine::TypeBuilder& t);

    // ---- sensing (recomputed on every call) ----
    /// A ground-layer collider within groundCheckDistance straight below groundCheck.
    bool IsGrounded() const;
    /// A ground-layer collider within wallCheckDistance ahead of wallCheck.
    bool IsWall() const;
    /// A player-layer collider within playerCheckDistance ahead of playerCheck.
    bool IsPlayer() const;
    /// Distance in the x-y plane to the player, units; infinite when there is no
    /// player, so nothing is ever in range of an absent player.
    float AttackDistance() const;

    /// Turns about: a half turn about the object's own y axis, mirroring the sprite,
    /// the probes and the blow's marker with it.
    void Flip();

    /// One hit from the player: sound, 10 health, hit effects, death at 0 or less.
    void Damage();
    /// "PushBack": the knock-back along the player's facing for pushbacktime.
    engine::Sequence PushBack();
    /// Starts PushBack under its name (what the player's blow calls).
    void StartPushBack();

    /// The body's velocity, units/s ((0, 0) without a body).
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    /// This frame's scaled duration, s (0 without a clock).
    float FrameTime() const;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    /// Switched off mid knock-back: the sequence is stopped, so its end is done here.
    void OnDisabled() override;

private:
    bool Ray(const engine::GameObject* origin, glm::vec2 direction, float distance,
             const engine::LayerMask& mask) const;
    /// Spawns an effect at `at` and returns it (null when it cannot be built).
    engine::GameObject* Spawn(const engine::Prefab& effect, const glm::vec3& at);
};

}  // namespace game
