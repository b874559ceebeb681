#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody;
class ShapeBuilder;
struct PhysicsBody;
struct ShapeOutline;

/// An axis-aligned box in world units.
struct WorldBounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    /// True when there is nothing inside (a collider outside the world).
    bool empty = true;
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

/// Base of every collider: a shape of an object that takes part in physics, either
/// solid or a trigger (it reports overlaps and stops nothing).
///
/// A collider sits on the nearest RigidBody on its object or an ancestor; without
/// one it gets a static body of its own that follows its object's transform, so
/// moving the object by code moves the collider (at the next physics step). Sizes
/// and offsets are in the object's local units, multiplied by the size of its world
/// scale; a mirrored object (negative scale, or a half turn about y) mirrors the
/// offset. The fixtures exist only while the collider is live: disabling it or its
/// object takes them out of the world at once and tells both sides of every
/// trigger overlap that it ended.
///
/// Fields are read when the fixtures are made; after changing one directly at run
/// time call Rebuild() (the setters do that themselves).
class Collider : public Behaviour {
public:
    /// Reports overlaps (OnTriggerEntered / OnTriggerLeft) instead of colliding.
    bool isTrigger = false;
    /// Shape centre relative to the object, local units.
    glm::vec2 offset{0.0f};
    /// Coulomb friction coefficient (0 = ice).
    float friction = 0.4f;
    /// Restitution: 0 = no bounce, 1 = full bounce.
    float bounciness = 0.0f;
    /// Mass per area, kg per square unit (a RigidBody's `mass` overrides the total).
    float density = 1.0f;

    Collider();
    ~Collider() override;

    /// The fields every collider has; each collider type's Describe calls it first.
    static void Describe(TypeBuilder& t);

    bool IsTrigger() const { return isTrigger; }
    /// Switches between trigger and solid; takes effect now (overlaps go on).
    void SetTrigger(bool trigger);
    void SetOffset(glm::vec2 localOffset);
    void SetFriction(float value);
    void SetBounciness(float value);
    /// Makes the fixtures again from the current fields.
    void Rebuild();

    /// The RigidBody this collider moves with, or null (static on its own).
    RigidBody* AttachedBody() const;
    /// World box around the collider's fixtures; empty while not in the world.
    WorldBounds Bounds() const;
    /// True while the collider has fixtures on an enabled body.
    bool InWorld() const;
    /// Number of Box2D fixtures (0 while offline or if the shape is invalid).
    std::size_t FixtureCount() const { return fixtures_.size(); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

protected:
    /// Adds this collider's shapes in scaled local space (see ShapeBuilder).
    /// Reports unusable settings through `builder.Fail`.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    /// "BoxCollider on \"Crate\"", for messages.
    std::string Where() const;

private:
    friend class PhysicsWorld;
    friend class ContactDispatcher;
    friend class ContactRecorder;
    friend class LayerFilter;

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::vector<ShapeOutline> shapes_;
    /// Changes whenever the fixtures are made or removed, so contacts recorded for
    /// old fixtures are recognised.
    std::uint32_t generation_ = 0;
    /// Object layer the fixtures were filtered with.
    int filterLayer_ = 0;
    /// Transform version of the object when the fixtures were placed.
    std::uint64_t syncedVersion_ = 0;
    /// Contact pairs the dispatcher tracks for this collider.
    int pairCount_ = 0;
    /// Added to the world (it may still have no fixtures, if its shape is invalid).
    bool online_ = false;
};

}  // namespace engine
