#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct PhysicsBody;

/// How a body moves: by forces and contacts, by its velocity only, or not at all.
enum class BodyType { Dynamic, Kinematic, Static };

/// Makes its object a physics body: Box2D moves the object every physics step, and
/// the colliders on the object and its descendants move with it. Moving the object
/// by code teleports the body at the next step.
///
/// The fields are the settings the body is made with (when the behaviour first
/// becomes live); at run time use the operations, which act on the body at once.
/// Units: world units, seconds, degrees, kilograms.
class RigidBody : public Behaviour {
public:
    /// "dynamic", "kinematic" or "static".
    std::string bodyType = "dynamic";
    /// Multiplies the world's gravity for this body.
    float gravityScale = 1.0f;
    /// Total mass, kg; 0 = from the colliders' densities.
    float mass = 0.0f;
    /// Slows linear motion, 1/s.
    float linearDamping = 0.0f;
    /// Slows rotation, 1/s.
    float angularDamping = 0.05f;
    /// The body never turns.
    bool fixedRotation = false;
    /// Continuous collision against other moving bodies (fast projectiles).
    bool bullet = false;
    /// Drawing blends between the last two physics steps, so motion is smooth at
    /// any display rate (the game always reads the real position).
    bool interpolate = true;

    static void Describe(TypeBuilder& t);

    /// The parsed `bodyType` (dynamic for an unknown text, which is logged once).
    BodyType Type() const;
    void SetBodyType(BodyType type);

    /// Linear velocity, units per second.
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    /// Angular velocity, degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float GravityScale() const;
    void SetGravityScale(float scale);

    /// Body position (world units) and angle (degrees).
    glm::vec2 Position() const;
    /// Teleports body and object now.
    void SetPosition(glm::vec2 position);
    float Rotation() const;
    void SetRotation(float degrees);
    /// The body travels to `target` (world units) during the next physics step,
    /// moving through the world rather than teleporting; its velocity is restored
    /// afterwards. A later call before that step replaces the target.
    void MovePosition(glm::vec2 target);

    /// Impulse at the centre of mass, kg·units/s (wakes the body).
    void AddImpulse(glm::vec2 impulse);
    /// Force at the centre of mass for the next step, kg·units/s².
    void AddForce(glm::vec2 force);

    /// Mass in kg (0 for kinematic and static bodies).
    float Mass() const;
    /// Sets `mass` (0 = from densities) and applies it.
    void SetMass(float kilograms);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    /// True while the body exists and takes part in the simulation.
    bool InWorld() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    static bool ParseBodyType(std::string_view text, BodyType& out);
    static const char* BodyTypeName(BodyType type);

private:
    friend class PhysicsWorld;

    PhysicsBody* body_ = nullptr;
    /// Velocities set before the body exists, units/s and degrees/s.
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
    mutable bool typeWarned_ = false;
};

}  // namespace engine
