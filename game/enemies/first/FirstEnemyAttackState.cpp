/*
 * Stops the brawler for its attack and holds it there for as long as the player is in range. It
 * leaves through the ground state, not straight to idle.
 */
#include "game/enemies/first/FirstEnemyAttackState.h"

#include <utility>

#include "game/enemies/first/FirstEnemGroundState.h"
#include "game/enemies/first/FirstEnemy.h"

namespace game {

FirstEnemyAttackState::FirstEnemyAttackState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                             FirstEnemy& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void FirstEnemyAttackState::Enter() {
    EnemyState::Enter();
    enemy->SetVelocity({0.0f, 0.0f});
    stateTimer = cooldownAttack;
}

void FirstEnemyAttackState::Update() {
    EnemyState::Update();
    // Only distance counts, not sight, so a player behind the brawler holds it here; an absent
    // player is infinitely far and ends the attack.
    if (enemy->AttackDistance() > enemy->attackDistance) enemystateMachine->ChangeState(*enemy->firstEnemGroundState);
}

}  // namespace game
