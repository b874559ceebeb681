#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

/// What OnCollided reports: two solid colliders began touching during the last
/// physics step. Seen from the receiving side: `own` is the collider of the object
/// being told, `collider` the one it touched.
struct Contact {
    /// The other collider.
    Collider* collider = nullptr;
    /// The receiving object's collider (on that object or one of its children).
    Collider* own = nullptr;
    /// Unit normal of the touch, pointing from the other collider towards `own`
    /// (the way `own` is pushed out; (0, 1) when landing on a floor).
    glm::vec2 normal{0.0f};
    /// A world point of the touch, world units.
    glm::vec2 point{0.0f};
    /// Velocity of the other collider minus that of `own` at the touch point, in
    /// units per second, as it was when the touch began.
    glm::vec2 relativeVelocity{0.0f};
};

}  // namespace engine
