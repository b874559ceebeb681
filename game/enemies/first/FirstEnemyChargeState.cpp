/*
 * Each update drives the body at twice its speed along its facing, turns it at walls and hands
 * over to the attack state once the player is near enough.
 */
#include "game/enemies/first/FirstEnemyChargeState.h"

#include <utility>

#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/first/FirstEnemyAttackState.h"

namespace game {

FirstEnemyChargeState::FirstEnemyChargeState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                             FirstEnemy& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void FirstEnemyChargeState::Update() {
    EnemyState::Update();
    // Vertical velocity is overwritten with 0 on each update. With speed 100, facing -1 and a 0.02
    // s frame, x becomes 200 * -1 * 0.02 = -4.
    enemy->SetVelocity({(enemy->speed + enemy->speed) * enemy->facingDir * enemy->FrameTime(), 0.0f});
    if (enemy->IsWall()) enemy->Flip();
    if (enemy->AttackDistance() < enemy->attackDistance && stateTimer < 0.0f)
        enemystateMachine->ChangeState(*enemy->firstEnemyAttackState);
}

}  // namespace game
