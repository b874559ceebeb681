/*
 * Keeps a Box2D world in step with the scene's transforms and answers ray and circle queries on
 * it. A step pushes transforms that code changed into their bodies, runs the solver, then writes
 * the resulting poses back; transform version numbers tell the two directions apart. Contacts
 * recorded during the step wait until DeliverContacts hands them to the dispatcher. Colliders
 * attach either to the body of the RigidBody that owns them or to a static body of their own, and
 * when that owner or their outline changes, their fixtures are rebuilt while the dispatcher holds
 * their contact pairs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

namespace {

// Solver passes per step, handed to b2World::Step; higher counts make contacts and stacks stiffer
// at more cost per step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
const glm::vec3 kAxisZ(0.0f, 0.0f, 1.0f);

b2Vec2 ToB2(glm::vec2 v) { return b2Vec2(v.x, v.y); }
glm::vec2 ToGlm(const b2Vec2& v) { return glm::vec2(v.x, v.y); }
glm::vec2 PositionOf(const Transform& t) { return glm::vec2(t.Position()); }
float AngleOf(const Transform& t) { return glm::radians(t.EulerZ()); }
bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Box2D angles run on past a full turn; transforms read them back within one.
bool SameAngle(float a, float b) { return std::fabs(std::remainder(a - b, 2.0f * glm::pi<float>())) < 1e-6f; }

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    // Reached by Dynamic and by a value outside the enum, so a bad value still yields a body that
    // simulates.
    return b2_dynamicBody;
}

// Reads back the pointer that MakeFixtures stores in the fixture. The const_cast is needed because
// b2Fixture::GetUserData is not a const method.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Services& services) : services_(services), world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetContactListener(&recorder_);
    world_.SetContactFilter(&filter_);
    // Taking the current revision here keeps the first SyncTransforms from refiltering when the
    // matrix has not changed since.
    layersRevision_ = layers_.Revision();
}

PhysicsWorld::~PhysicsWorld() {
    // The scene goes first, so normally nothing is left; whatever is still attached
    // forgets its Box2D parts, which the b2World frees itself.
    for (auto& r : bodies_) {
        for (Collider* c : r->colliders) {
            c->fixtures_.clear();
            c->body_ = nullptr;
            c->online_ = false;
            c->world_ = nullptr;
            c->pairCount_ = 0;
        }
        if (r->rigidBody) r->rigidBody->body_ = nullptr;
    }
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
}

glm::vec2 PhysicsWorld::Gravity() const { return ToGlm(world_.GetGravity()); }

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    world_.SetGravity(ToB2(gravity));
    // Resting bodies must notice a new pull.
    for (auto& r : bodies_)
        if (r->body->GetType() == b2_dynamicBody) r->body->SetAwake(true);
}

// Checks everything before applying anything: gravity is only parsed at first, the layers may
// still refuse, and gravity is set last. An error therefore leaves both as they were. A missing
// "gravity" key keeps the present gravity.
std::string PhysicsWorld::Configure(const nlohmann::json& project) {
    if (!project.is_object()) return "physics settings must be a JSON object, got " + std::string(project.type_name());
    std::optional<glm::vec2> gravity;
    if (auto it = project.find("gravity"); it != project.end()) {
        const auto& g = *it;
        if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
            return "\"gravity\" must be [x, y] in units/s², got " + g.dump();
        glm::vec2 v(g[0].get<float>(), g[1].get<float>());
        // A JSON number can be valid and still not fit a float, 1e300 for instance, so the
        // converted value is what gets checked.
        if (!Finite(v)) return "\"gravity\" must be finite, got " + g.dump();
        gravity = v;
    }
    if (std::string err = layers_.Configure(project); !err.empty()) return err;
    if (gravity) SetGravity(*gravity);
    return {};
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Step() {
    // Comes before StartMoves, which measures the distance to a move target from where the body
    // stands after this sync.
    SyncTransforms();
    StartMoves();
    // Recording covers the solver step alone. Box2D also calls the listener when fixtures are
    // destroyed or bodies disabled, which the code here does outside this window.
    recorder_.SetRecording(true);
    world_.Step(Time::fixedStep, kVelocityIterations, kPositionIterations);
    recorder_.SetRecording(false);
    // Counted right after the solver, so DeliverContacts and later Hold calls pass the number of
    // the step just finished.
    ++steps_;
    // Must precede WriteBack, so that a kinematic body put on its target here has that position
    // copied to its transform in the same step.
    FinishMoves();
    WriteBack();
}

void PhysicsWorld::DeliverContacts() {
    delivering_.clear();
    // Swapping leaves the recorder an empty list, so the list being delivered does not change if
    // hooks cause new events. It also reuses the capacity of both vectors.
    delivering_.swap(recorder_.Events());
    dispatcher_.Deliver(delivering_, steps_);
    delivering_.clear();
}

// Carries a pose from the transform to the body. The version is noted even when position and angle
// turn out equal, so a change of scale or z alone is not looked at again on the next sync.
void PhysicsWorld::SyncPose(PhysicsBody& r) {
    Transform& t = *r.transform;
    r.syncedVersion = t.Version();
    glm::vec2 p = PositionOf(t);
    float a = AngleOf(t);
    if (p == r.syncedPosition && SameAngle(a, r.syncedAngle)) return;
    // An unchanged angle keeps the body's own count of turns: with the body at 370 degrees and the
    // transform reading 10, the body stays at 370. Writing 10 would jump it back a full turn.
    r.body->SetTransform(ToB2(p), SameAngle(a, r.syncedAngle) ? r.body->GetAngle() : a);
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    r.syncedPosition = p;
    // Taken from the body rather than the transform, since WriteBack compares this value with the
    // body's angle exactly.
    r.syncedAngle = r.body->GetAngle();
    // Both drawing positions jump together, so interpolation does not slide the object across the
    // gap.
    r.previous = r.current = p;
    // Box2D leaves sleeping neighbours asleep when something is put next to them.
    WakeAround(*r.body);
}

void PhysicsWorld::SyncTransforms() {
    // A changed matrix can affect any pair, so every fixture is refiltered once and the revision
    // remembered.
    if (layers_.Revision() != layersRevision_) {
        layersRevision_ = layers_.Revision();
        for (auto& r : bodies_)
            for (Collider* c : r->colliders)
                for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    dirty_.clear();
    for (auto& up : bodies_) {
        PhysicsBody& r = *up;
        const Transform& t = *r.transform;
        // The whole object changed, perhaps its scale or parent too, so all its colliders are
        // queued for Recheck besides the pose sync.
        if (t.Version() != r.syncedVersion) {
            SyncPose(r);
            dirty_.insert(dirty_.end(), r.colliders.begin(), r.colliders.end());
        } else if (r.hasChildColliders) {
            // The body's object stayed put, but a collider on a descendant may have been moved by
            // itself; only those are queued.
            for (Collider* c : r.colliders)
                if (&c->GetTransform() != &t && c->GetTransform().Version() != c->syncedVersion_) dirty_.push_back(c);
        }
        for (Collider* c : r.colliders)
            if (c->Object().Layer() != c->filterLayer_) Refilter(*c);
    }
    // Re-placing may move colliders between bodies, so it waits until the loop is done.
    for (Collider* c : dirty_) Recheck(*c);
    dirty_.clear();
}

// Turns each pending MovePosition into a velocity that covers the distance in exactly one step.
// The body thus pushes what it meets on the way instead of jumping through it.
void PhysicsWorld::StartMoves() {
    const float h = Time::fixedStep;
    const b2Vec2 g = world_.GetGravity();
    for (auto& up : bodies_) {
        PhysicsBody& r = *up;
        if (!r.moving) continue;
        b2Body& b = *r.body;
        // FinishMoves puts this back, so the travel speed does not outlive the step.
        r.savedVelocity = ToGlm(b.GetLinearVelocity());
        // Distance over step time: 0.5 units in a step of 0.02 s gives 25 units/s.
        glm::vec2 v = (r.moveTarget - ToGlm(b.GetPosition())) / h;
        // With a 0.02 s step, no damping and gravity -9.81 at scale 1, a wanted upward speed of 25
        // is set as 25.1962; the solver's gravity takes the 0.1962 off again. Kinematic bodies
        // feel neither gravity nor damping and skip this.
        if (b.GetType() == b2_dynamicBody) {
            // The solver adds gravity and then damps before it moves the body;
            // undo both so the body lands on the target when nothing is in the way.
            v = v * (1.0f + h * b.GetLinearDamping()) - h * b.GetGravityScale() * ToGlm(g);
        }
        b.SetLinearVelocity(ToB2(v));
        b.SetAwake(true);
    }
}

void PhysicsWorld::FinishMoves() {
    for (auto& up : bodies_) {
        PhysicsBody& r = *up;
        if (!r.moving) continue;
        // One request lasts one step; going on needs a new MovePosition.
        r.moving = false;
        b2Body& b = *r.body;
        // Replaces whatever velocity the solver left, including changes from collisions during the
        // move.
        b.SetLinearVelocity(ToB2(r.savedVelocity));
        // Box2D caps a step's travel (b2_maxTranslation); nothing stops a kinematic
        // body, so it is put on its target whatever the distance.
        if (b.GetType() == b2_kinematicBody && ToGlm(b.GetPosition()) != r.moveTarget)
            b.SetTransform(ToB2(r.moveTarget), b.GetAngle());
    }
}

// Copies solved poses to the transforms of RigidBody objects. Static bodies are skipped, as the
// solver does not move them.
void PhysicsWorld::WriteBack() {
    for (auto& up : bodies_) {
        PhysicsBody& r = *up;
        b2Body& b = *r.body;
        if (!r.rigidBody || b.GetType() == b2_staticBody) continue;
        if (!b.IsAwake() || !b.IsEnabled()) {
            // Closes the gap between the two drawing positions, so a body that is asleep or
            // disabled is drawn at rest instead of repeating its last stretch of movement.
            r.previous = r.current;
            continue;
        }
        const glm::vec2 p = ToGlm(b.GetPosition());
        const float a = b.GetAngle();
        r.previous = r.current;
        r.current = p;
        const bool moved = p != r.syncedPosition;
        const bool turned = a != r.syncedAngle;
        if (!moved && !turned) continue;
        Transform& t = *r.transform;
        // Physics knows only x and y; the object keeps its own z.
        if (moved) t.SetPosition(glm::vec3(p, t.Position().z));
        // Applies just the turn since the last agreement, about the world's z axis, so a tilt
        // about x or y survives. From 30 to 35 degrees, the transform gets a turn of 5.
        if (turned) t.SetRotation(glm::normalize(glm::angleAxis(a - r.syncedAngle, kAxisZ) * t.Rotation()));
        r.syncedPosition = p;
        r.syncedAngle = a;
        // Read after the writes above. Otherwise the next SyncTransforms would take physics' own
        // movement for a change made by code.
        r.syncedVersion = t.Version();
        if (r.hasChildColliders) RefreshChildVersions(r);
    }
}

void PhysicsWorld::RefreshChildVersions(PhysicsBody& r) {
    // Marks the colliders' present versions as seen, so that following the body is not mistaken
    // for having been moved relative to it.
    for (Collider* c : r.colliders) c->syncedVersion_ = c->GetTransform().Version();
}

// ---------------------------------------------------------------- bodies

PhysicsBody& PhysicsWorld::NewRecord(Transform& transform, RigidBody* rb, Collider* sole) {
    // Records live on the heap, so the pointers held by the body's user data, RigidBody::body_ and
    // Collider::body_ stay valid while bodies_ grows or is reordered.
    auto rec = std::make_unique<PhysicsBody>();
    const glm::vec2 p = PositionOf(transform);
    const float a = AngleOf(transform);
    b2BodyDef def;
    def.position = ToB2(p);
    def.angle = a;
    def.type = b2_staticBody;
    if (rb) {
        BodyType type = BodyType::Dynamic;
        if (!RigidBody::ParseBodyType(rb->bodyType, type) && services_.log)
            services_.log->Error("RigidBody on \"" + rb->Object().Name() + "\": unknown bodyType \"" + rb->bodyType +
                                 "\" (dynamic, kinematic or static); using dynamic");
        def.type = ToB2(type);
        def.gravityScale = rb->gravityScale;
        // Negative damping would speed the body up, so it counts as 0; the same holds for the
        // angular value.
        def.linearDamping = std::max(0.0f, rb->linearDamping);
        def.angularDamping = std::max(0.0f, rb->angularDamping);
        def.fixedRotation = rb->fixedRotation;
        def.bullet = rb->bullet;
        // Velocities kept on the RigidBody carry over to the new body; the angular one is in
        // degrees per second there and in radians here.
        def.linearVelocity = ToB2(rb->velocity_);
        def.angularVelocity = glm::radians(rb->angularVelocity_);
        def.enabled = rb->Enabled() && rb->Object().ActiveInHierarchy();
    }
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec.get());
    rec->body = world_.CreateBody(&def);
    rec->transform = &transform;
    rec->rigidBody = rb;
    rec->soleCollider = sole;
    rec->syncedVersion = transform.Version();
    rec->syncedPosition = rec->previous = rec->current = p;
    rec->syncedAngle = a;
    rec->index = bodies_.size();
    bodies_.push_back(std::move(rec));
    return *bodies_.back();
}

// Frees the record, so the caller's reference is dead afterwards. The last record fills the gap:
// removing slot 1 of 5 moves slot 4 there and sets its index to 1. Since this reorders bodies_,
// loops over that list must not destroy records.
void PhysicsWorld::DestroyRecord(PhysicsBody& record) {
    world_.DestroyBody(record.body);
    const std::size_t i = record.index;
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

PhysicsBody& PhysicsWorld::BodyFor(RigidBody& rb) {
    if (rb.body_) return *rb.body_;
    PhysicsBody& rec = NewRecord(rb.GetTransform(), &rb, nullptr);
    // Set before AdoptSubtree, whose rebuilt colliders come back through Attach to BodyFor and
    // must find this record instead of making a second one.
    rb.body_ = &rec;
    AdoptSubtree(rb);
    return rec;
}

void PhysicsWorld::AdoptSubtree(RigidBody& rb) {
    // Colliders already in the world below this new body move onto it.
    std::vector<Collider*> found;
    // The search also returns colliders that belong to another RigidBody further down; the OwnerOf
    // test leaves those where they are.
    rb.Object().GetAllInChildren<Collider>(found);
    for (Collider* c : found)
        if (c->online_ && c->body_ && c->body_->rigidBody != &rb && OwnerOf(*c) == &rb) RebuildCollider(*c);
}

void PhysicsWorld::ReleaseBody(RigidBody& rb) {
    PhysicsBody* rec = rb.body_;
    if (!rec) return;
    rb.body_ = nullptr;
    // With no RigidBody on the record, RefreshMass does nothing during the detaching below, which
    // would be wasted work on a body about to go.
    rec->rigidBody = nullptr;
    // A copy, because Detach erases from the record's own list.
    const std::vector<Collider*> colliders = rec->colliders;
    for (Collider* c : colliders) {
        const bool stays = c->IsLive() && !c->DestroyPending() && !c->Object().IsDestroyPending();
        if (stays) {
            // The collider carries on, on an ancestor's body or a static one of its own.
            dispatcher_.Hold(*c, steps_);
            Detach(*c);
            // Cleared before Attach, so that if a body is created there, AdoptSubtree passes over
            // this half-attached collider.
            c->online_ = false;
            Attach(*c, true);
        } else {
            Detach(*c);
            c->online_ = false;
            DropPairs(*c);
        }
    }
    // Detach destroys a record only for its sole collider, which a RigidBody's record does not
    // have, so the record still exists here and is destroyed once.
    DestroyRecord(*rec);
}

void PhysicsWorld::SetBodyEnabled(RigidBody& rb, bool enabled) {
    // May create the body, which then already takes its enabled state from the RigidBody; if that
    // matches, the next line ends the call.
    PhysicsBody& rec = BodyFor(rb);
    if (rec.body->IsEnabled() == enabled) return;
    if (enabled) {
        rec.body->SetEnabled(true);
        // The transform may have moved while the body was off. SyncPose returns without waking
        // anything if the pose is unchanged, hence the explicit wakes after it. WakeAround needs
        // the body enabled first.
        SyncPose(rec);
        if (rec.body->GetType() != b2_staticBody) rec.body->SetAwake(true);
        WakeAround(*rec.body);
        return;
    }
    rec.body->SetEnabled(false);
    ForEachCollider(rec.colliders, &PhysicsWorld::DropPairs);
}

void PhysicsWorld::SetBodyType(RigidBody& rb, BodyType type) {
    PhysicsBody* rec = rb.body_;
    if (!rec || rec->body->GetType() == ToB2(type)) return;
    // Box2D drops the body's contacts; those that still touch come back quietly.
    for (Collider* c : rec->colliders) dispatcher_.Hold(*c, steps_);
    rec->body->SetType(ToB2(type));
    // b2Body::SetType recomputes mass from the fixtures' densities, which loses the RigidBody's
    // own mass until this sets it again.
    RefreshMass(*rec);
    if (type != BodyType::Static) rec->body->SetAwake(true);
    WakeAround(*rec->body);
}

// Gives a dynamic body the mass set on its RigidBody. To be called after changes of fixtures or
// type, since Box2D then goes back to mass by density. A mass that is zero, negative, NaN or
// infinite leaves the density result in place.
void PhysicsWorld::RefreshMass(PhysicsBody& record) {
    b2Body& b = *record.body;
    if (!record.rigidBody || b.GetType() != b2_dynamicBody) return;
    b.ResetMassData();
    const float mass = record.rigidBody->mass;
    if (!(mass > 0.0f) || !std::isfinite(mass)) return;
    b2MassData md;
    b.GetMassData(&md);
    // Inertia grows in proportion to mass: fixtures giving mass 4 and inertia 2, with a set mass
    // of 10, end at inertia 5. Without mass from fixtures there is nothing to scale, and 0 is
    // used.
    md.I = md.mass > 0.0f ? md.I * (mass / md.mass) : 0.0f;
    md.mass = mass;
    b.SetMassData(&md);
}

// Writes the transform first and lets SyncPose carry it to the body. Without a body, the transform
// alone is enough, as NewRecord starts from it. The angle is in radians.
void PhysicsWorld::Teleport(RigidBody& rb, glm::vec2 position, float angle) {
    Transform& t = rb.GetTransform();
    t.SetPosition(glm::vec3(position, t.Position().z));
    const float current = AngleOf(t);
    if (angle != current) t.SetRotation(glm::normalize(glm::angleAxis(angle - current, kAxisZ) * t.Rotation()));
    PhysicsBody* rec = rb.body_;
    if (!rec) return;
    // Cancels a pending MovePosition, which would otherwise drag the body from its new place to
    // the old target.
    rec->moving = false;
    SyncPose(*rec);
    if (rec->hasChildColliders) RefreshChildVersions(*rec);
}

// ---------------------------------------------------------------- colliders

RigidBody* PhysicsWorld::OwnerOf(const Collider& collider) const { return collider.Object().GetInParent<RigidBody>(); }

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.online_) return;
    collider.world_ = this;
    Attach(collider, true);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider.online_) return;
    Detach(collider);
    // Offline before DropPairs, so hooks run from there no longer find this collider in queries.
    collider.online_ = false;
    DropPairs(collider);
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    if (!collider.online_) return;
    // Hold comes before the fixtures go, so pairs that still touch afterwards return quietly;
    // RemoveCollider drops them instead.
    dispatcher_.Hold(collider, steps_);
    Detach(collider);
    collider.online_ = false;
    Attach(collider, true);
}

void PhysicsWorld::DropPairs(Collider& collider) { dispatcher_.Drop(collider); }

void PhysicsWorld::ForEachCollider(const std::vector<Collider*>& colliders, void (PhysicsWorld::*action)(Collider&)) {
    // Hooks run inside `action` may remove colliders; work on a checked copy.
    std::vector<Ref<Collider>> list(colliders.begin(), colliders.end());
    for (const Ref<Collider>& c : list)
        if (Collider* live = c.Get()) (this->*action)(*live);
}

// Callers leave online_ false until here. BodyFor may create the owner's body, and its
// AdoptSubtree would otherwise try to rebuild this same collider in the middle of being attached.
void PhysicsWorld::Attach(Collider& c, bool logErrors) {
    RigidBody* owner = OwnerOf(c);
    PhysicsBody& rec = owner ? BodyFor(*owner) : NewRecord(c.GetTransform(), nullptr, &c);
    c.body_ = &rec;
    c.online_ = true;
    rec.colliders.push_back(&c);
    if (&c.GetTransform() != rec.transform) rec.hasChildColliders = true;
    c.filterLayer_ = c.Object().Layer();
    c.syncedVersion_ = c.GetTransform().Version();
    std::string error;
    BuildShapes(c, rec, c.shapes_, error);
    if (!error.empty() && logErrors && services_.log) services_.log->Error(c.Where() + ": " + error + "; no collider built");
    // After a shape error the outline list is empty: the collider stays online without fixtures,
    // and a later Recheck can give it some.
    MakeFixtures(c);
    RefreshMass(rec);
    WakeAround(*rec.body, &c);
}

void PhysicsWorld::Detach(Collider& c) {
    PhysicsBody* rec = c.body_;
    if (!rec) return;
    // Needs c.body_, so it runs before that pointer is cleared.
    DestroyFixtures(c);
    std::erase(rec->colliders, &c);
    rec->hasChildColliders = std::any_of(rec->colliders.begin(), rec->colliders.end(),
                                         [rec](const Collider* o) { return &o->GetTransform() != rec->transform; });
    c.body_ = nullptr;
    // A static body made for this collider goes with it, and rec is then gone. A shared body stays
    // and gets its mass set anew without these fixtures.
    if (rec->soleCollider == &c)
        DestroyRecord(*rec);
    else
        RefreshMass(*rec);
}

void PhysicsWorld::BuildShapes(const Collider& c, const PhysicsBody& rec, std::vector<ShapeOutline>& out,
                               std::string& error) const {
    out.clear();
    const Transform& ct = c.GetTransform();
    const Transform& bt = *rec.transform;
    // The builder gets the collider's matrix and the body's pose, as a collider on a descendant
    // has to be placed relative to the body and not to its own object.
    ShapeBuilder builder(ct.LocalToWorld(), glm::vec2(ct.LossyScale()), PositionOf(bt), AngleOf(bt), out);
    c.BuildShapes(builder);
    if (!builder.Error().empty()) {
        error = builder.Error();
        // All or nothing: outlines added before the error are discarded too.
        out.clear();
    }
}

void PhysicsWorld::MakeFixtures(Collider& c) {
    b2FixtureDef def;
    def.friction = std::max(0.0f, c.friction);
    def.restitution = std::max(0.0f, c.bounciness);
    def.density = std::max(0.0f, c.density);
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.fixtures_.clear();
    for (const ShapeOutline& s : c.shapes_) c.fixtures_.push_back(s.CreateFixture(*c.body_->body, def));
    // Counts up on creation and on destruction, so a generation noted earlier no longer matches
    // once the fixtures were replaced.
    ++c.generation_;
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
    for (b2Fixture* f : c.fixtures_) c.body_->body->DestroyFixture(f);
    c.fixtures_.clear();
    ++c.generation_;
}

void PhysicsWorld::Refilter(Collider& c) {
    c.filterLayer_ = c.Object().Layer();
    for (b2Fixture* f : c.fixtures_) f->Refilter();
    // Something asleep on top of this collider may no longer collide with it and has to wake to
    // fall.
    if (c.body_) WakeAround(*c.body_->body, &c);
}

// Does the least that a moved transform requires: a new owner means a full rebuild on another
// body, equal outlines mean nothing to do, and different outlines replace the fixtures on the same
// body.
void PhysicsWorld::Recheck(Collider& c) {
    if (!c.online_ || !c.body_) return;
    RigidBody* owner = OwnerOf(c);
    if (owner != c.body_->rigidBody) {
        RebuildCollider(c);
        return;
    }
    c.syncedVersion_ = c.GetTransform().Version();
    std::string error;
    BuildShapes(c, *c.body_, scratch_, error);
    // Outlines are relative to the body, so moving the whole object usually ends here and its
    // fixtures and contacts survive.
    if (SameShapes(scratch_, c.shapes_)) return;
    dispatcher_.Hold(c, steps_);
    DestroyFixtures(c);
    c.shapes_.swap(scratch_);
    // Reached only when the outlines changed, so a collider that keeps failing is not logged on
    // every movement.
    if (!error.empty() && services_.log) services_.log->Error(c.Where() + ": " + error + "; no collider built");
    MakeFixtures(c);
    RefreshMass(*c.body_);
    WakeAround(*c.body_->body, &c);
}

// Wakes sleeping non-static bodies whose broad-phase boxes overlap this body's fixtures, or just
// those of `only`. The query finds the body's own fixtures as well, so it can wake itself.
void PhysicsWorld::WakeAround(const b2Body& body, const Collider* only) {
    // A disabled body has no broad-phase proxies, and GetAABB below needs them.
    if (!body.IsEnabled()) return;
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } waker;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (only && ColliderOf(f) != only) continue;
        const b2Shape* shape = f->GetShape();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) world_.QueryAABB(&waker, f->GetAABB(i));
    }
}

// ---------------------------------------------------------------- queries

std::uint32_t PhysicsWorld::MaskBits(const LayerMask& mask) const {
    if (mask.names.empty()) return mask.bits;
    // Each unknown name is logged once: the insert succeeds only the first time, so a query run
    // every frame does not flood the log.
    for (const std::string& name : mask.names)
        if (layers_.NameToLayer(name) < 0 && reportedLayerNames_.insert(name).second && services_.log)
            services_.log->Error("layer mask names an unknown layer \"" + name + "\"; it selects nothing");
    return layers_.Bits(mask);
}

bool PhysicsWorld::Accepts(const b2Fixture* f, std::uint32_t bits) const {
    const Collider* c = ColliderOf(f);
    return c && c->online_ && ((bits >> c->Object().Layer()) & 1u);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                                const LayerMask& mask) const {
    const float length = glm::length(direction);
    // The negated comparisons also catch NaN, which fails every ordering test. A zero direction
    // gives no hit.
    if (!Finite(origin) || !Finite(direction) || !(length > 0.0f) || !(distance > 0.0f) || !std::isfinite(distance))
        return std::nullopt;
    // Unit length makes `distance` count in units: direction (0, 2) with distance 5 ends 5 units
    // up, not 10.
    const glm::vec2 dir = direction / length;
    const std::uint32_t bits = MaskBits(mask);

    // Box2D's ray cast does not report a circle or polygon that the ray starts in, so a point test
    // at the origin comes first.
    struct Inside final : b2QueryCallback {
        const PhysicsWorld* world;
        std::uint32_t bits;
        b2Vec2 point;
        Collider* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (!world->Accepts(f, bits) || !f->TestPoint(point)) return true;
            found = ColliderOf(f);
            return false;
        }
    } inside;
    inside.world = this;
    inside.bits = bits;
    inside.point = ToB2(origin);
    b2AABB box;
    box.lowerBound = ToB2(origin - glm::vec2(1e-4f));
    box.upperBound = ToB2(origin + glm::vec2(1e-4f));
    world_.QueryAABB(&inside, box);
    // A start inside a collider counts as a hit at distance 0, with the normal facing back along
    // the ray.
    if (inside.found) return RaycastHit{inside.found, origin, -dir, 0.0f, 0.0f};

    struct Nearest final : b2RayCastCallback {
        const PhysicsWorld* world;
        std::uint32_t bits;
        RaycastHit hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            // Returning -1 tells Box2D to ignore this fixture and go on with the ray uncut.
            if (!world->Accepts(f, bits)) return -1.0f;
            hit.collider = ColliderOf(f);
            hit.point = ToGlm(point);
            hit.normal = ToGlm(normal);
            hit.fraction = fraction;
            // Cuts the ray at this hit, so later reports can only be nearer: after 0.6, a hit at
            // 0.4 replaces it, and the last one stored is the nearest.
            return fraction;
        }
    } nearest;
    nearest.world = this;
    nearest.bits = bits;
    world_.RayCast(&nearest, ToB2(origin), ToB2(origin + dir * distance));
    if (!nearest.hit.collider) return std::nullopt;
    nearest.hit.distance = nearest.hit.fraction * distance;
    return nearest.hit;
}

namespace {

// Collects colliders that a circle touches. The broad phase only compares boxes, so b2TestOverlap
// decides on the true shapes, and a collider with several fixtures is listed once.
struct CircleOverlap final : b2QueryCallback {
    std::function<bool(const b2Fixture*)> accept;
    b2CircleShape circle;
    b2Transform where;
    bool firstOnly = false;
    std::vector<Collider*> found;
    bool ReportFixture(b2Fixture* f) override {
        if (!accept(f)) return true;
        Collider* c = ColliderOf(f);
        if (std::find(found.begin(), found.end(), c) != found.end()) return true;
        const b2Shape* shape = f->GetShape();
        for (int32 i = 0; i < shape->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, shape, i, where, f->GetBody()->GetTransform())) {
                found.push_back(c);
                return !firstOnly;
            }
        return true;
    }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(glm::vec2 center, float radius, const LayerMask& mask) const {
    // Radius 0 is allowed and tests a single point; a negative, NaN or infinite radius finds
    // nothing.
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
    const std::uint32_t bits = MaskBits(mask);
    CircleOverlap q;
    q.accept = [this, bits](const b2Fixture* f) { return Accepts(f, bits); };
    q.circle.m_radius = radius;
    // The circle shape is centred on its local origin, so this transform alone places it.
    q.where.Set(ToB2(center), 0.0f);
    b2AABB box;
    box.lowerBound = ToB2(center - glm::vec2(radius));
    box.upperBound = ToB2(center + glm::vec2(radius));
    world_.QueryAABB(&q, box);
    return std::move(q.found);
}

Collider* PhysicsWorld::OverlapCircle(glm::vec2 center, float radius, const LayerMask& mask) const {
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return nullptr;
    const std::uint32_t bits = MaskBits(mask);
    CircleOverlap q;
    q.accept = [this, bits](const b2Fixture* f) { return Accepts(f, bits); };
    q.circle.m_radius = radius;
    q.where.Set(ToB2(center), 0.0f);
    // Stops at the first match in broad-phase order, which need not be the one nearest the centre.
    q.firstOnly = true;
    b2AABB box;
    box.lowerBound = ToB2(center - glm::vec2(radius));
    box.upperBound = ToB2(center + glm::vec2(radius));
    world_.QueryAABB(&q, box);
    return q.found.empty() ? nullptr : q.found.front();
}

void PhysicsWorld::InterpolatingBodies(std::vector<const RigidBody*>& out) const {
    for (const auto& r : bodies_) {
        const RigidBody* rb = r->rigidBody;
        if (rb && rb->interpolate && rb->IsLive() && r->body->GetType() == b2_dynamicBody && r->body->IsEnabled())
            out.push_back(rb);
    }
}

glm::vec2 PhysicsWorld::InterpolatedPosition(const RigidBody& body, float alpha) const {
    const PhysicsBody* rec = body.body_;
    // A version mismatch means code moved the object since the last sync, so its true position is
    // drawn rather than a blend of outdated ones.
    if (!rec || !body.interpolate || rec->transform->Version() != rec->syncedVersion)
        return PositionOf(body.GetTransform());
    // Between 2.0 and 2.5, an alpha of 0.4 gives 2.2; the clamp prevents drawing beyond the last
    // solved position.
    return glm::mix(rec->previous, rec->current, std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace engine
