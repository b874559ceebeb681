/*
 * Polls the ground ray each frame and, on the first hit, stops the body and moves on to the ground
 * state. None of the walker's other states leads back here.
 */
#include "game/enemies/crackspiker/CrackSpikerAirState.h"

#include <utility>

#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/crackspiker/CrackSpikerGroundState.h"

namespace game {

CrackSpikerAirState::CrackSpikerAirState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                         CrackSpiker& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void CrackSpikerAirState::Update() {
    EnemyState::Update();
    if (enemy->IsGrounded()) {
        // Done before the change because the ground state does not touch the velocity.
        enemy->SetVelocity({0.0f, 0.0f});
        enemystateMachine->ChangeState(*enemy->crackSpikerGroundState);
    }
}

}  // namespace game
