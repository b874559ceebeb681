#include "game/enemies/first/FirstEnemyIdleState.h"

#include <utility>

#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/first/FirstEnemyAttackState.h"
#include "game/enemies/first/FirstEnemyChargeState.h"
#include "game/enemies/first/FirstEnemyPetrolState.h"

namespace game {

namespace {
// The look-about window inside the pause, s of countdown left (both ends open).
constexpr float kFlipWindowLow = 0.25f;
constexpr float kFlipWindowHigh = 0.3f;
}  // namespace

FirstEnemyIdleState::FirstEnemyIdleState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                         FirstEnemy& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void FirstEnemyIdleState::Enter() {
    EnemyState::Enter();
    enemy->SetVelocity({0.0f, 0.0f});
    stateTimer = idleTime;
}

void FirstEnemyIdleState::Update() {
    EnemyState::Update();
    // Every frame inside the window turns, so the number of turns follows the frame rate.
    if (stateTimer > kFlipWindowLow && stateTimer < kFlipWindowHigh) enemy->Flip();
    if (stateTimer < 0.0f) enemystateMachine->ChangeState(*enemy->firstEnemyPetrolState);
    if (enemy->IsPlayer()) enemystateMachine->ChangeState(*enemy->firstEnemyChargeState);
    if (enemy->AttackDistance() < enemy->attackDistance && stateTimer < 0.0f)
        enemystateMachine->ChangeState(*enemy->firstEnemyAttackState);
}

}  // namespace game
