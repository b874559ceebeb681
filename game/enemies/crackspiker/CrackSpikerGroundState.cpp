/*
 * Passes the landed walker on to idle, and turns it about if it faces a wall. While the ground ray
 * misses, it stays here.
 */
#include "game/enemies/crackspiker/CrackSpikerGroundState.h"

#include <utility>

#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/crackspiker/CrackSpikerIdleState.h"

namespace game {

CrackSpikerGroundState::CrackSpikerGroundState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                               CrackSpiker& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void CrackSpikerGroundState::Update() {
    EnemyState::Update();
    if (enemy->IsGrounded()) enemystateMachine->ChangeState(*enemy->crackSpikerIdleState);
    // ChangeState returns to this method, so the turn can still happen in the frame of the
    // handover.
    if (enemy->IsWall()) enemy->Flip();
}

}  // namespace game
