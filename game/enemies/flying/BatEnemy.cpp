/*
 * Steers a bat between its post and the player by writing its position directly each frame. The
 * distance to the player picks the branch: in range it strikes if the cooldown has run out and
 * otherwise weaves towards a point overhead, while out of range or without a player it weaves
 * home. Both flights go through FlyTowards and share timeSinceStart as the phase of the weave, so
 * changing goal does not restart the curve.
 */
#include "game/enemies/flying/BatEnemy.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/enemies/flying/FlightMath.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// A strike hurts only this close, units.
constexpr float kStingReach = 2.0f;
// The bat's pursuit goal hangs this far above the player, units.
constexpr float kHoverHeight = 2.0f;
// How long the contact explosion stays, s.
constexpr double kBlastLife = 1.0;

// Logging is optional: without a log service the text is dropped.
void Info(const engine::Behaviour& b, const char* text) {
    if (engine::Log* log = b.Svc().log) log->Info(text);
}
}  // namespace

void BatEnemy::Describe(engine::TypeBuilder& t) {
    Enemy::Describe(t);
    t.Field("attackRange", &BatEnemy::attackRange);
    t.Field("attackCooldown", &BatEnemy::attackCooldown);
    t.Field("curveAmplitude", &BatEnemy::curveAmplitude);
    t.Field("curveFrequency", &BatEnemy::curveFrequency);
    t.Field("originalPosition", &BatEnemy::originalPosition);
    t.Field("isAttacking", &BatEnemy::isAttacking);
    t.Field("lastAttackTime", &BatEnemy::lastAttackTime);
    t.Field("timeSinceStart", &BatEnemy::timeSinceStart);
    t.Field("destroyEffect", &BatEnemy::destroyEffect);
    t.Field("blast", &BatEnemy::blast);
}

void BatEnemy::OnFirstFrame() {
    health = maxHealth;
    originalPosition = GetTransform().Position();
}

void BatEnemy::OnFrame() {
    // Advances before any branch returns, so the phase keeps running during strikes and with no
    // player.
    timeSinceStart += FrameTime();
    const glm::vec3 position = GetTransform().Position();
    const engine::GameObject* target = player.Get();
    if (!target) {
        FlyTowards(originalPosition, originalPosition);
        return;
    }
    const glm::vec3 playerPosition = target->GetTransform().Position();
    if (glm::distance(position, playerPosition) <= attackRange) {
        const double now = Svc().time ? Svc().time->GameTime() : 0.0;
        // With a cooldown of 0.5 s, a strike at 10.0 allows the next from 10.5 on. As
        // lastAttackTime defaults to 0, the first strike also waits until game time 0.5. A frame
        // that strikes does not move the bat.
        if (now - static_cast<double>(lastAttackTime) >= static_cast<double>(attackCooldown))
            Strike(playerPosition);
        else
            FlyTowards(playerPosition, {playerPosition.x, playerPosition.y + kHoverHeight, 0.0f});
        return;
    }
    FlyTowards(originalPosition, originalPosition);
}

void BatEnemy::Strike(const glm::vec3& playerPosition) {
    isAttacking = true;
    // The cooldown restarts before the reach is tested, so a strike from 5 units away uses it up
    // without hurting the player.
    lastAttackTime = static_cast<float>(Svc().time ? Svc().time->GameTime() : 0.0);
    Info(*this, "Attacking the player!");
    if (glm::distance(GetTransform().Position(), playerPosition) < kStingReach) {
        Info(*this, "Bees Ne kata");
        if (PlayerMovement* movement = player ? player->Get<PlayerMovement>() : nullptr) movement->Damage();
    }
    isAttacking = false;
}

// Bends the path by shifting the goal sideways, not the bat, so the weave never adds to the step
// of speed times frame time. `towards` sets only the direction the shift is perpendicular to;
// `goal` is where the bat is heading.
void BatEnemy::FlyTowards(const glm::vec3& towards, const glm::vec3& goal) {
    engine::Transform& t = GetTransform();
    const glm::vec3 position = t.Position();
    const glm::vec3 dir = FlightMath::Normalize(towards - position);
    // The cross product with +z gives the right-hand side of the flight: for (1, 0, 0) it is (0,
    // -1, 0). If the bat is already at `towards`, both vectors are zero and the weave vanishes.
    const glm::vec3 perp = FlightMath::Normalize(glm::cross(dir, glm::vec3(0.0f, 0.0f, 1.0f)));
    // With frequency 0.3 and amplitude 1, the shift peaks at one unit after about 5.2 s and a full
    // swing takes about 21 s.
    const glm::vec3 offset = perp * std::sin(timeSinceStart * curveFrequency) * curveAmplitude;
    t.SetPosition(FlightMath::MoveTowards(position, goal + offset, speed * FrameTime()));
}

void BatEnemy::OnTriggerEntered(engine::Collider& other) {
    if (!isAttacking || !other.Object().CompareTag("Player")) return;
    Info(*this, "Bees Ne kata");
    if (PlayerMovement* movement = other.Object().Get<PlayerMovement>()) movement->Damage();
    if (engine::GameObject* effect = GetScene().Instantiate(destroyEffect, GetTransform().Position()))
        GetScene().Destroy(*effect, kBlastLife);
    SoundManager::PlaySfx(Svc(), blast);
}

}  // namespace game
