/*
 * Gives game code one interface to a physics body that may not exist yet. With body_ set, getters
 * read the Box2D body, which the simulation keeps changing; without it they fall back to stored
 * fields or the transform. Setters for settings and velocities write the field first and then the
 * live body, while type changes, teleports, mass and enabling go through PhysicsWorld. Angles are
 * degrees here and radians in Box2D, converted where the two meet.
 */
#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
b2Vec2 ToB2(glm::vec2 v) { return b2Vec2(v.x, v.y); }
glm::vec2 ToGlm(const b2Vec2& v) { return glm::vec2(v.x, v.y); }
}  // namespace

void RigidBody::Describe(TypeBuilder& t) {
    t.Field("bodyType", &RigidBody::bodyType);
    t.Field("gravityScale", &RigidBody::gravityScale);
    t.Field("mass", &RigidBody::mass);
    t.Field("linearDamping", &RigidBody::linearDamping);
    t.Field("angularDamping", &RigidBody::angularDamping);
    t.Field("fixedRotation", &RigidBody::fixedRotation);
    t.Field("bullet", &RigidBody::bullet);
    t.Field("interpolate", &RigidBody::interpolate);
    t.Operation("SetVelocity", &RigidBody::SetVelocity);
    t.Operation("SetAngularVelocity", &RigidBody::SetAngularVelocity);
    t.Operation("SetGravityScale", &RigidBody::SetGravityScale);
    t.Operation("MovePosition", &RigidBody::MovePosition);
    t.Operation("AddImpulse", &RigidBody::AddImpulse);
    t.Operation("WakeUp", &RigidBody::WakeUp);
    t.Operation("Sleep", &RigidBody::Sleep);
}

// Unknown text leaves out untouched, so a caller can preload its default.
bool RigidBody::ParseBodyType(std::string_view text, BodyType& out) {
    if (text == "dynamic") out = BodyType::Dynamic;
    else if (text == "kinematic") out = BodyType::Kinematic;
    else if (text == "static") out = BodyType::Static;
    else return false;
    return true;
}

const char* RigidBody::BodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return "kinematic";
        case BodyType::Static: return "static";
        case BodyType::Dynamic: break;
    }
    return "dynamic";
}

BodyType RigidBody::Type() const {
    if (body_) {
        // The live body wins over the text: writing the bodyType field directly does not change
        // this result while a body exists.
        switch (body_->body->GetType()) {
            case b2_kinematicBody: return BodyType::Kinematic;
            case b2_staticBody: return BodyType::Static;
            case b2_dynamicBody: break;
        }
        return BodyType::Dynamic;
    }
    BodyType t = BodyType::Dynamic;
    // The return value can be ignored, since unknown text leaves t at Dynamic.
    ParseBodyType(bodyType, t);
    return t;
}

void RigidBody::SetBodyType(BodyType type) {
    bodyType = BodyTypeName(type);
    // There is no null test on physics: a set body_ requires a live physics service, so bodies
    // must be released before that service goes away.
    if (body_) Svc().physics->SetBodyType(*this, type);
}

glm::vec2 RigidBody::Velocity() const { return body_ ? ToGlm(body_->body->GetLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(glm::vec2 velocity) {
    // Stored even when there is no body, so that Velocity() can return it until one exists.
    velocity_ = velocity;
    if (!body_) return;
    body_->body->SetLinearVelocity(ToB2(velocity));
    // A move under way puts back this velocity, not the one it replaced.
    if (body_->moving) body_->savedVelocity = velocity;
}

float RigidBody::AngularVelocity() const {
    return body_ ? glm::degrees(body_->body->GetAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

float RigidBody::GravityScale() const { return body_ ? body_->body->GetGravityScale() : gravityScale; }

void RigidBody::SetGravityScale(float scale) {
    gravityScale = scale;
    if (!body_) return;
    body_->body->SetGravityScale(scale);
    // Box2D does not wake a body when its gravity scale changes; one asleep at scale 0 would stay
    // hanging after a change to 1.
    if (body_->body->GetType() == b2_dynamicBody) body_->body->SetAwake(true);
}

glm::vec2 RigidBody::Position() const {
    return body_ ? ToGlm(body_->body->GetPosition()) : glm::vec2(GetTransform().Position());
}

void RigidBody::SetPosition(glm::vec2 position) {
    // Teleport takes position and angle together, so the current angle is passed along to keep it.
    // Box2D's is already in radians, the transform's is in degrees.
    if (PhysicsWorld* w = Svc().physics)
        w->Teleport(*this, position, body_ ? body_->body->GetAngle() : glm::radians(GetTransform().EulerZ()));
    else
        GetTransform().SetPosition(glm::vec3(position, GetTransform().Position().z));
}

float RigidBody::Rotation() const {
    return body_ ? glm::degrees(body_->body->GetAngle()) : GetTransform().EulerZ();
}

void RigidBody::SetRotation(float degrees) {
    if (PhysicsWorld* w = Svc().physics)
        w->Teleport(*this, Position(), glm::radians(degrees));
    else
        GetTransform().SetEulerZ(degrees);
}

void RigidBody::MovePosition(glm::vec2 target) {
    // Without a body, or with a static one, there is no velocity to travel by, so the move becomes
    // an immediate teleport.
    if (!body_ || body_->body->GetType() == b2_staticBody) {
        SetPosition(target);
        return;
    }
    // This only records the request. Position() keeps returning the old place until the physics
    // step carries the move out.
    body_->moving = true;
    body_->moveTarget = target;
}

// With no body the impulse is dropped, not kept for later as a velocity would be.
void RigidBody::AddImpulse(glm::vec2 impulse) {
    if (body_) body_->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void RigidBody::AddForce(glm::vec2 force) {
    if (body_) body_->body->ApplyForceToCenter(ToB2(force), true);
}

// Before the body exists this is the setting itself, so 0 here means "from densities" and not a
// weightless body.
float RigidBody::Mass() const { return body_ ? body_->body->GetMass() : mass; }

void RigidBody::SetMass(float kilograms) {
    mass = kilograms;
    if (body_) Svc().physics->RefreshMass(*body_);
}

void RigidBody::Sleep() {
    if (body_) body_->body->SetAwake(false);
}

void RigidBody::WakeUp() {
    if (body_) body_->body->SetAwake(true);
}

bool RigidBody::IsSleeping() const { return body_ && !body_->body->IsAwake(); }

bool RigidBody::InWorld() const { return body_ && body_->body->IsEnabled(); }

void RigidBody::OnEnabled() {
    // The world is asked even when body_ is null, whereas disabling has nothing to do without a
    // body.
    if (PhysicsWorld* w = Svc().physics) w->SetBodyEnabled(*this, true);
}

void RigidBody::OnDisabled() {
    if (body_) Svc().physics->SetBodyEnabled(*this, false);
}

void RigidBody::OnDestroyed() {
    if (PhysicsWorld* w = Svc().physics) w->ReleaseBody(*this);
}

}  // namespace engine
