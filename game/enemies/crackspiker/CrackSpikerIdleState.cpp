/*
 * Stands the walker still for a pause that restarts on every visit, correcting its facing
 * meanwhile, then starts the walk.
 */
#include "game/enemies/crackspiker/CrackSpikerIdleState.h"

#include <utility>

#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/crackspiker/CrackSpikerPetrolState.h"

namespace game {

CrackSpikerIdleState::CrackSpikerIdleState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                           CrackSpiker& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void CrackSpikerIdleState::Enter() {
    EnemyState::Enter();
    enemy->SetVelocity({0.0f, 0.0f});
    stateTimer = idleTime;
}

void CrackSpikerIdleState::Update() {
    EnemyState::Update();
    if (!enemy->IsGrounded()) enemy->Flip();
    // The rays are cast afresh, so this test already sees the facing left by a turn at a ledge.
    if (enemy->IsWall()) enemy->Flip();
    // Zero still waits: 0.125 s frames take 0.5 to 0 in four updates, and the fifth starts the
    // walk.
    if (enemy->IsGrounded() && stateTimer < 0.0f) enemystateMachine->ChangeState(*enemy->crackSpikerPetrolState);
}

}  // namespace game
