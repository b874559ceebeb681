#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class b2Body;

namespace engine {

class Collider;
class RigidBody;
class Transform;

/// One Box2D body and the scene object it follows: the body of a RigidBody, or the
/// static body of a collider that has no RigidBody on its object or above it.
/// Engine-internal record, owned by the PhysicsWorld.
struct PhysicsBody {
    b2Body* body = nullptr;
    /// Transform of the object the body follows.
    Transform* transform = nullptr;
    /// The RigidBody, or null for a collider's own static body.
    RigidBody* rigidBody = nullptr;
    /// For a collider's own static body: that collider.
    Collider* soleCollider = nullptr;
    /// Colliders whose fixtures sit on this body.
    std::vector<Collider*> colliders;
    /// True when some collider sits on a descendant of the body's object.
    bool hasChildColliders = false;

    /// Transform version, world position (units) and angle (radians) as the body
    /// and the transform last agreed; a different version means code moved it.
    std::uint64_t syncedVersion = 0;
    glm::vec2 syncedPosition{0.0f};
    float syncedAngle = 0.0f;

    /// World positions before and after the last step (units), for drawing.
    glm::vec2 previous{0.0f};
    glm::vec2 current{0.0f};

    /// MovePosition: the body travels to `moveTarget` during the next step; its own
    /// velocity is put back afterwards.
    bool moving = false;
    glm::vec2 moveTarget{0.0f};
    glm::vec2 savedVelocity{0.0f};

    /// Slot in the world's list.
    std::size_t index = 0;
};

}  // namespace engine
