/*
 * Keeps the attack going until the player is both unseen and out of range, then returns to idle,
 * whose Enter stops the body.
 */
#include "game/enemies/crackspiker/CrackSpikerAttackState.h"

#include <utility>

#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/crackspiker/CrackSpikerIdleState.h"

namespace game {

CrackSpikerAttackState::CrackSpikerAttackState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                               CrackSpiker& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void CrackSpikerAttackState::Update() {
    EnemyState::Update();
    // Sight alone is enough: with attackDistance 1, a player seen 3 units away still holds the
    // attack.
    if (enemy->IsPlayer()) return;
    if (enemy->AttackDistance() > enemy->attackDistance) enemystateMachine->ChangeState(*enemy->crackSpikerIdleState);
}

}  // namespace game
