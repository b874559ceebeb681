/*
 * Moves a bat in one of two modes chosen by isDiving. While it is false, each frame steps the body
 * round a circle and then measures the distance to the player; once it is true, each frame re-aims
 * the velocity at the player instead. The circle is centred on originalPosition, which is taken on
 * the first frame. Touching an object tagged "Player" deals the damage, leaves a timed explosion
 * behind and destroys the bat.
 */
#include "game/enemies/flying/BatBehavior.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/enemies/flying/FlightMath.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// The dive aims this far above the player's origin (its feet), units.
constexpr float kAimHeight = 0.5f;
// How long the explosion stays, s.
constexpr double kBlastLife = 1.0;
}  // namespace

void BatBehavior::Describe(engine::TypeBuilder& t) {
    Enemy::Describe(t);
    t.Field("attackRange", &BatBehavior::attackRange);
    t.Field("diveSpeed", &BatBehavior::diveSpeed);
    t.Field("originalPosition", &BatBehavior::originalPosition);
    t.Field("isDiving", &BatBehavior::isDiving);
    t.Field("erraticFlyRadius", &BatBehavior::erraticFlyRadius);
    t.Field("erraticFlySpeed", &BatBehavior::erraticFlySpeed);
    t.Field("erraticFlyTime", &BatBehavior::erraticFlyTime);
    t.Field("destroyEffect", &BatBehavior::destroyEffect);
    t.Field("blast", &BatBehavior::blast);
}

void BatBehavior::OnFirstFrame() {
    health = maxHealth;
    // Replaces a centre that came from data, so the circle lies where the bat stands on its first
    // frame.
    originalPosition = glm::vec2(GetTransform().Position());
}

void BatBehavior::OnFrame() {
    if (isDiving) {
        Dive();
        return;
    }
    // The range check comes after the circling step, so a dive that it triggers begins in the next
    // frame.
    Circle();
    CheckPlayer();
}

void BatBehavior::Circle() {
    // The angle is never wrapped. At 2 radians per second one lap takes about 3.14 s; after 0.5 s
    // the angle is 1 and the point lies about (0.54, 0.84) radii from the centre.
    erraticFlyTime += FrameTime() * erraticFlySpeed;
    const glm::vec2 point{originalPosition.x + erraticFlyRadius * std::cos(erraticFlyTime),
                          originalPosition.y + erraticFlyRadius * std::sin(erraticFlyTime)};
    if (engine::RigidBody* body = rb.Get()) body->MovePosition(point);
}

void BatBehavior::CheckPlayer() {
    const engine::GameObject* target = player.Get();
    if (!target) return;
    if (glm::distance(glm::vec2(GetTransform().Position()), glm::vec2(target->GetTransform().Position())) < attackRange)
        isDiving = true;
}

void BatBehavior::Dive() {
    const engine::GameObject* target = player.Get();
    if (!target) {
        // Nothing left to chase: hang where it is.
        SetVelocity({0.0f, 0.0f});
        return;
    }
    const glm::vec3 bat = GetTransform().Position();
    const glm::vec3 p = target->GetTransform().Position();
    // Recomputed each frame, so the dive follows a moving player. From (0, 0, 0) to a player at
    // (3, 3.5, 0) the offset is (3, 4, 0), the unit vector (0.6, 0.8, 0) and the velocity at speed
    // 5 is (3, 4). Depth counts in the length, so a bat off the z = 0 plane dives more slowly in x
    // and y.
    const glm::vec3 aim = FlightMath::Normalize(glm::vec3(p.x - bat.x, p.y + kAimHeight - bat.y, 0.0f - bat.z));
    SetVelocity({aim.x * diveSpeed, aim.y * diveSpeed});
    if (glm::distance(glm::vec2(bat), glm::vec2(p)) == 0.0f) {
        isDiving = false;
        SetVelocity({0.0f, 0.0f});
        GetTransform().Teleport({originalPosition.x, originalPosition.y, 0.0f});
    }
}

void BatBehavior::OnTriggerEntered(engine::Collider& other) {
    // One explosion per bat, even when several colliders arrive in the same step.
    if (Object().IsDestroyPending() || !other.Object().CompareTag("Player")) return;
    if (engine::Log* log = Svc().log) log->Info("Bees Ne kata");
    if (PlayerMovement* movement = other.Object().Get<PlayerMovement>()) movement->Damage();
    if (engine::GameObject* effect = GetScene().Instantiate(destroyEffect, GetTransform().Position()))
        GetScene().Destroy(*effect, kBlastLife);
    SoundManager::PlaySfx(Svc(), blast);
    GetScene().Destroy(Object());
}

}  // namespace game
