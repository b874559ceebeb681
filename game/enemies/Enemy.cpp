/*
 * Gives enemies their shared body: taking a blow, being knocked back, turning, and sensing ground,
 * walls and the player. OnCreated finds the collaborators that the other methods use, and
 * OnFirstFrame then fills health. A blow arrives through Damage and StartPushBack, two separate
 * entry points that are also registered as named operations. The knock-back spans several frames,
 * and its pushback flag is shared with OnDisabled, which finishes the job if the sequence is cut
 * short. References are checked before use, so a missing body, player or probe turns a call into a
 * no-op or a neutral answer.
 */
#include "game/enemies/Enemy.h"

#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/EffectLifetime.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Health one blow of the player takes.
constexpr float kHitDamage = 10.0f;
// Effects appear this far above the enemy's origin (its feet), units.
constexpr float kEffectHeight = 0.5f;

}  // namespace

void Enemy::Describe(engine::TypeBuilder& t) {
    t.Field("destroy_durration", &Enemy::destroy_durration);
    t.Field("health", &Enemy::health);
    t.Field("maxHealth", &Enemy::maxHealth);
    t.Field("HitPrefab", &Enemy::HitPrefab);
    t.Field("HitPrefab1", &Enemy::HitPrefab1);
    t.Field("DestroyEfect", &Enemy::DestroyEfect);
    t.Field("circleradius", &Enemy::circleradius);
    t.Field("attackposition", &Enemy::attackposition);
    t.Field("pushback", &Enemy::pushback);
    t.Field("pushbacktime", &Enemy::pushbacktime);
    t.Field("pushbackPos", &Enemy::pushbackPos);
    t.Field("speed", &Enemy::speed);
    t.Field("groundCheck", &Enemy::groundCheck);
    t.Field("wallCheck", &Enemy::wallCheck);
    t.Field("playerCheck", &Enemy::playerCheck);
    t.Field("wallCheckDistance", &Enemy::wallCheckDistance);
    t.Field("groundCheckDistance", &Enemy::groundCheckDistance);
    t.Field("playerCheckDistance", &Enemy::playerCheckDistance);
    t.Field("groundLayer", &Enemy::groundLayer);
    t.Field("playerLayer", &Enemy::playerLayer);
    t.Field("isFacingRight", &Enemy::isFacingRight);
    t.Field("facingDir", &Enemy::facingDir);
    t.Field("attackDistance", &Enemy::attackDistance);
    t.Field("totalcoincollected", &Enemy::totalcoincollected);
    t.Operation("Damage", &Enemy::Damage);
    // The name leads to StartPushBack, because calling PushBack directly only yields a Sequence
    // that still has to be started.
    t.Operation("PushBack", &Enemy::StartPushBack);
    t.Operation("Flip", &Enemy::Flip);
}

// ---- hooks ----

void Enemy::OnCreated() {
    rb.Reset(Object().Get<engine::RigidBody>());
    animator.Reset(Object().GetInChildren<engine::Animator>());
    player.Reset(GetScene().FindWithTag("Player"));
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
}

// Overwrites any health value set through the registered field; only maxHealth decides the
// starting amount.
void Enemy::OnFirstFrame() { health = maxHealth; }

void Enemy::OnFrame() {}

void Enemy::OnDisabled() {
    // Without this check, switching off an enemy that is not being knocked back would also wipe
    // its velocity.
    if (!pushback) return;
    SetVelocity({0.0f, 0.0f});
    pushback = false;
}

// ---- sensing ----

bool Enemy::Ray(const engine::GameObject* origin, glm::vec2 direction, float distance,
                const engine::LayerMask& mask) const {
    const engine::PhysicsWorld* physics = Svc().physics;
    // A missing probe reads as nothing hit, so an enemy without groundCheck counts as not
    // grounded.
    if (!physics || !origin) return false;
    return physics->Raycast(glm::vec2(origin->GetTransform().Position()), direction, distance, mask).has_value();
}

bool Enemy::IsGrounded() const { return Ray(groundCheck.Get(), {0.0f, -1.0f}, groundCheckDistance, groundLayer); }

bool Enemy::IsWall() const { return Ray(wallCheck.Get(), {facingDir, 0.0f}, wallCheckDistance, groundLayer); }

bool Enemy::IsPlayer() const { return Ray(playerCheck.Get(), {facingDir, 0.0f}, playerCheckDistance, playerLayer); }

float Enemy::AttackDistance() const {
    const engine::GameObject* target = player.Get();
    if (!target) return std::numeric_limits<float>::infinity();
    const glm::vec3 a = target->GetTransform().Position();
    const glm::vec3 b = GetTransform().Position();
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // A player 3 units to the side and 4 above gives 5; the result has no sign, so it cannot tell
    // which side the player is on.
    return std::sqrt(dx * dx + dy * dy);
}

// ---- turning ----

void Enemy::Flip() {
    // The flag, the rotation and facingDir must change together: the wall and player rays take
    // their direction from facingDir but their origin from the probe objects.
    isFacingRight = !isFacingRight;
    GetTransform().RotateLocal(1, 180.0f);
    facingDir = -facingDir;
}

// ---- hits ----

engine::GameObject* Enemy::Spawn(const engine::Prefab& effect, const glm::vec3& at) {
    return GetScene().Instantiate(effect, at);
}

void Enemy::Damage() {
    if (SoundManager* sounds = soundManager.Get()) SoundManager::PlaySfx(Svc(), sounds->sounddamageEnemy);
    health -= kHitDamage;

    const glm::vec3 p = GetTransform().Position();
    const glm::vec3 at{p.x, p.y + kEffectHeight, 0.0f};
    engine::Ref<engine::GameObject> hit(Spawn(HitPrefab, at));
    engine::Ref<engine::GameObject> hit1(Spawn(HitPrefab1, at));
    // Lifetimes are read while both effects exist; the 0 for a missing one is never used, since
    // the matching Destroy below is skipped.
    const double hitLife = hit ? EffectLifetime(*hit) : 0.0;
    const double hit1Life = hit1 ? EffectLifetime(*hit1) : 0.0;

    // With maxHealth 100 the tenth blow brings health to exactly 0 and kills; with 95 the tenth
    // leaves -5, which kills too.
    if (health <= 0.0f) {
        // The lines below still use this object's members, so they rely on Destroy leaving it
        // valid until this call returns.
        GetScene().Destroy(Object());
        if (engine::GameObject* death = Spawn(DestroyEfect, at)) GetScene().Destroy(*death, destroy_durration);
    }
    if (hit) GetScene().Destroy(*hit, hitLife);
    if (hit1) GetScene().Destroy(*hit1, hit1Life);
}

engine::Sequence Enemy::PushBack() {
    pushback = true;
    // The knock-back follows the way the player faces, not where it stands.
    float playerFacing = 0.0f;
    if (const engine::GameObject* target = player.Get())
        if (const PlayerMovement* movement = target->Get<PlayerMovement>()) playerFacing = movement->facingDir;
    // With pushbackPos (5, 3) and a player facing left (-1) the velocity is (-5, 3); with no
    // player found the facing stays 0 and only the vertical part remains.
    SetVelocity({pushbackPos.x * playerFacing, pushbackPos.y});
    co_await engine::WaitSeconds{pushbacktime};
    SetVelocity({0.0f, 0.0f});
    pushback = false;
}

void Enemy::StartPushBack() { StartSequence(PushBack(), "PushBack"); }

// ---- helpers ----

glm::vec2 Enemy::Velocity() const {
    const engine::RigidBody* body = rb.Get();
    return body ? body->Velocity() : glm::vec2(0.0f);
}

void Enemy::SetVelocity(glm::vec2 velocity) {
    if (engine::RigidBody* body = rb.Get()) body->SetVelocity(velocity);
}

float Enemy::FrameTime() const {
    const engine::Time* time = Svc().time;
    // Without a clock, movement scaled by this value comes to zero.
    return time ? time->DeltaTime() : 0.0f;
}

}  // namespace game
