/*
 * Steers by angular velocity and drives along the nose in every physics step, so the path curves
 * instead of snapping to the target. A hit on the player's layer sets spent_ and deactivates the
 * object, and OnEnabled reads that flag to undo a later activation.
 */
#include "game/enemies/flying/HomingMissile.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/flying/FlightMath.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// How long the explosion stays, s.
constexpr double kBlastLife = 0.3;
}  // namespace

void HomingMissile::Describe(engine::TypeBuilder& t) {
    Enemy::Describe(t);
    t.Field("target", &HomingMissile::target);
    t.Field("destroyEffect", &HomingMissile::destroyEffect);
    t.Field("blast", &HomingMissile::blast);
    t.Field("rotateSpeed", &HomingMissile::rotateSpeed);
}

// The 2D cross product gives the sine of the angle between the directions. With up (0, 1) and the
// target to the right at (1, 0), turn is 1 and the rate is -200, clockwise. A target dead ahead or
// exactly behind gives 0.
float HomingMissile::SteeringRate(glm::vec2 toTarget, glm::vec2 up, float rotateSpeed) {
    const glm::vec2 dir = FlightMath::Normalize(toTarget);
    const float turn = dir.x * up.y - dir.y * up.x;
    return -turn * rotateSpeed;
}

void HomingMissile::OnEnabled() {
    if (spent_) Object().SetActive(false);
}

void HomingMissile::OnPhysicsStep() {
    const engine::GameObject* goal = target.Get();
    engine::RigidBody* body = rb.Get();
    // Returning here leaves the body's current velocities as they are.
    if (!goal || !body) return;
    const glm::vec2 up = glm::vec2(GetTransform().Up());
    body->SetAngularVelocity(SteeringRate(glm::vec2(goal->GetTransform().Position()) - body->Position(), up,
                                          rotateSpeed));
    body->SetVelocity(up * speed);
}

void HomingMissile::OnTriggerEntered(engine::Collider& other) {
    const engine::PhysicsWorld* physics = Svc().physics;
    // Deactivation at the end of the first hit makes this test reject another contact that arrives
    // afterwards, so one missile hurts and explodes once.
    if (!physics || !Object().ActiveInHierarchy()) return;
    if (other.Object().Layer() != physics->GetLayers().NameToLayer("Player")) return;
    // The layer alone decides the hit: a collider without PlayerMovement takes no damage but still
    // sets off the explosion.
    if (PlayerMovement* movement = other.Object().Get<PlayerMovement>()) movement->Damage();
    if (engine::GameObject* effect = GetScene().Instantiate(destroyEffect, GetTransform().Position()))
        GetScene().Destroy(*effect, kBlastLife);
    SoundManager::PlaySfx(Svc(), blast);
    spent_ = true;
    Object().SetActive(false);
}

}  // namespace game
