/*
 * Links a collider's life cycle and settings to the physics world. Enabling hands the collider to
 * the world, and disabling or destroying takes it out. Setters store the new value and then call
 * Rebuild, which has the world make the fixtures again through the derived type's BuildShapes. The
 * queries read the body and fixtures directly.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeOutline.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

// Derived types call this first; a key they register again replaces the entry made here instead of
// adding a second one.
void Collider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("offset", &Collider::offset);
    t.Field("friction", &Collider::friction);
    t.Field("bounciness", &Collider::bounciness);
    t.Field("density", &Collider::density);
    t.Operation("SetTrigger", &Collider::SetTrigger);
    t.Operation("Rebuild", &Collider::Rebuild);
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged value skips the cost of remaking the fixtures.
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    Rebuild();
}

void Collider::SetOffset(glm::vec2 localOffset) {
    offset = localOffset;
    Rebuild();
}

void Collider::SetFriction(float value) {
    friction = value;
    Rebuild();
}

void Collider::SetBounciness(float value) {
    bounciness = value;
    Rebuild();
}

void Collider::Rebuild() {
    // While the collider is offline the changed fields are just kept, to be read when fixtures are
    // next made.
    if (world_ && online_) world_->RebuildCollider(*this);
}

RigidBody* Collider::AttachedBody() const { return body_ ? body_->rigidBody : nullptr; }

bool Collider::InWorld() const { return online_ && body_ && !fixtures_.empty() && body_->body->IsEnabled(); }

WorldBounds Collider::Bounds() const {
    WorldBounds out;
    if (!online_ || !body_) return out;
    // The boxes follow the body's transform, not the object's, so a move made by code shows here
    // only once the body has been synced.
    const b2Transform& xf = body_->body->GetTransform();
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, i);
            glm::vec2 lo(box.lowerBound.x, box.lowerBound.y), hi(box.upperBound.x, box.upperBound.y);
            // The first box replaces the zero defaults; merging with them would stretch a box
            // spanning 5 to 6 back to 0.
            if (out.empty) {
                out.min = lo;
                out.max = hi;
                out.empty = false;
            } else {
                out.min = glm::min(out.min, lo);
                out.max = glm::max(out.max, hi);
            }
        }
    }
    return out;
}

void Collider::OnEnabled() {
    if (PhysicsWorld* w = Svc().physics) w->AddCollider(*this);
}

void Collider::OnDisabled() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
    if (world_) world_->RemoveCollider(*this);
}

std::string Collider::Where() const {
    std::string type = Type() ? Type()->name : std::string("Collider");
    return type + " on \"" + Object().Name() + "\"";
}

}  // namespace engine
