#pragma once

#include <glm/glm.hpp>

namespace engine {
class Behaviour;
class GameObject;
class PhysicsWorld;
struct TypeInfo;
}  // namespace engine

namespace game {

/// The player's melee blow: every collider inside a circle takes one hit, given to
/// the best target on that collider's object.
///
/// Targets are recognised by their registered type, so new enemy, breakable and
/// item types take hits without this code knowing them:
///  - an enemy is any type with the operations "Damage" and "PushBack" (no
///    argument); it gets Damage, then its "PushBack" knock-back;
///  - otherwise a "Destructible", then an "ItemNudge", gets Damage.
/// Anything else with a Damage operation (the player itself, barriers that hurt
/// the player) is not a target of the blow.
class AttackHitTest {
public:
    enum class Kind { None, Enemy, Destructible, Item };

    /// Hits everything inside the circle (world units) on every layer but the one
    /// queries skip, once per overlapping collider. Returns the number of hits.
    static int Strike(engine::PhysicsWorld& physics, glm::vec2 centre, float radius);

    /// What the blow makes of a behaviour type.
    static Kind KindOf(const engine::TypeInfo* type);
    /// The behaviour on `object` that takes the blow (enemy first), or null.
    static engine::Behaviour* TargetOn(const engine::GameObject& object, Kind& kind);
};

}  // namespace game
