#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/LayerFilter.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeOutline.h"

namespace engine {

class Collider;
struct Services;

/// The nearest collider a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    /// Where the ray met it, world units.
    glm::vec2 point{0.0f};
    /// Surface normal there (unit); against the ray for a ray that starts inside.
    glm::vec2 normal{0.0f};
    /// Distance from the origin, world units.
    float distance = 0.0f;
    /// distance / the ray's length (0..1).
    float fraction = 0.0f;
};

/// The 2D physics of one world, on Box2D: bodies, colliders, layers, queries and
/// contact notifications.
///
/// Each fixed step (Step) first pushes transforms that code moved into their
/// bodies (a teleport), then steps Box2D by Time::fixedStep, then writes the new
/// positions and angles of moving bodies back to their objects. Box2D is locked
/// while it steps: its callbacks only record contacts, and DeliverContacts, called
/// after each step, tells the behaviours. Nothing changes the world from inside a
/// Box2D callback; bodies and fixtures are made and removed between steps.
///
/// Box2D reports contacts only for pairs with at least one dynamic body: a trigger
/// on a static or kinematic body sees dynamic bodies, not other static or kinematic
/// ones.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Services& services);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gravity, units/s²; (0, -9.81) by default.
    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);

    Layers& GetLayers() { return layers_; }
    const Layers& GetLayers() const { return layers_; }

    /// Reads the physics part of the project settings: "gravity": [x, y] and the
    /// layer table (Layers::Configure). On an error nothing changes and the reason
    /// is returned; "" on success.
    std::string Configure(const nlohmann::json& project);

    /// One fixed step of Time::fixedStep seconds (see the class comment).
    void Step();
    /// Tells the behaviours about the contacts that began and ended in the last step.
    void DeliverContacts();
    /// Pushes transforms moved by code into their bodies now (Step does this first).
    void SyncTransforms();

    /// The nearest collider on the ray from `origin` along `direction` (need not be
    /// unit) within `distance` units, on the layers of `mask`. Triggers count. A
    /// collider that contains the origin is hit at distance 0. A mask that names an
    /// unknown layer logs an error once; that name selects nothing.
    std::optional<RaycastHit> Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                      const LayerMask& mask = kDefaultQueryMask) const;
    /// A collider on the layers of `mask` that overlaps the circle (world units), or
    /// null. Triggers count.
    Collider* OverlapCircle(glm::vec2 center, float radius, const LayerMask& mask = kDefaultQueryMask) const;
    /// Every such collider, each once, in the order Box2D finds them.
    std::vector<Collider*> OverlapCircleAll(glm::vec2 center, float radius,
                                            const LayerMask& mask = kDefaultQueryMask) const;

    /// Where to draw a body `alpha` (0..1) of the way from the last step's position
    /// to the current one; the current position unless it has `interpolate` set.
    glm::vec2 InterpolatedPosition(const RigidBody& body, float alpha) const;

    /// Appends every live, enabled dynamic body with `interpolate` set: the ones
    /// InterpolatedPosition blends (the renderer lists them once per game frame).
    void InterpolatingBodies(std::vector<const RigidBody*>& out) const;

    /// Steps taken since the world began.
    std::uint64_t StepCount() const { return steps_; }
    /// Bodies and trigger/contact pairs currently tracked (for tests and tools).
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ContactPairCount() const { return dispatcher_.PairCount(); }
    /// The Box2D world, for reading (debug drawing, tests).
    const b2World& Box2D() const { return world_; }

    // ---- engine use: RigidBody and Collider call these from their hooks ----
    PhysicsBody& BodyFor(RigidBody& rigidBody);
    void ReleaseBody(RigidBody& rigidBody);
    void SetBodyEnabled(RigidBody& rigidBody, bool enabled);
    void SetBodyType(RigidBody& rigidBody, BodyType type);
    void RefreshMass(PhysicsBody& record);
    void Teleport(RigidBody& rigidBody, glm::vec2 position, float angleRadians);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    Services& Svc() { return services_; }

private:
    PhysicsBody& NewRecord(Transform& transform, RigidBody* rigidBody, Collider* soleCollider);
    void DestroyRecord(PhysicsBody& record);
    RigidBody* OwnerOf(const Collider& collider) const;
    void Attach(Collider& collider, bool logErrors);
    void Detach(Collider& collider);
    void BuildShapes(const Collider& collider, const PhysicsBody& record, std::vector<ShapeOutline>& out,
                     std::string& error) const;
    void MakeFixtures(Collider& collider);
    void DestroyFixtures(Collider& collider);
    void Refilter(Collider& collider);
    void Recheck(Collider& collider);
    void AdoptSubtree(RigidBody& rigidBody);
    void RefreshChildVersions(PhysicsBody& record);
    void StartMoves();
    void FinishMoves();
    void WriteBack();
    void SyncPose(PhysicsBody& record);
    void WakeAround(const b2Body& body, const Collider* only = nullptr);
    void ForEachCollider(const std::vector<Collider*>& colliders, void (PhysicsWorld::*action)(Collider&));
    void DropPairs(Collider& collider);
    bool Accepts(const b2Fixture* fixture, std::uint32_t bits) const;
    std::uint32_t MaskBits(const LayerMask& mask) const;

    Services& services_;
    Layers layers_;
    ContactRecorder recorder_;
    LayerFilter filter_{layers_};
    ContactDispatcher dispatcher_;
    b2World world_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<Collider*> dirty_;
    std::vector<ShapeOutline> scratch_;
    std::vector<ContactEvent> delivering_;
    std::uint64_t layersRevision_ = 0;
    std::uint64_t steps_ = 0;
    /// Unknown layer names already reported, so a bad mask logs once.
    mutable std::set<std::string> reportedLayerNames_;
};

}  // namespace engine
