/*
 * Brings the brawler to a halt on entry and passes it on to idle once the ground ray hits. The air
 * state leads here after a landing, and the attack state when the player gets out of range.
 */
#include "game/enemies/first/FirstEnemGroundState.h"

#include <utility>

#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/first/FirstEnemyIdleState.h"

namespace game {

FirstEnemGroundState::FirstEnemGroundState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                           FirstEnemy& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void FirstEnemGroundState::Enter() {
    EnemyState::Enter();
    enemy->SetVelocity({0.0f, 0.0f});
}

void FirstEnemGroundState::Update() {
    EnemyState::Update();
    if (enemy->IsGrounded()) enemystateMachine->ChangeState(*enemy->firstEnemyIdleState);
    // Still runs after a change to idle, since ChangeState simply returns.
    if (enemy->IsWall()) enemy->Flip();
}

}  // namespace game
