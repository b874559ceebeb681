/*
 * Renews the walking velocity each frame, then checks for ledges, walls and finally the player, so
 * the attack test uses the facing left by any turn.
 */
#include "game/enemies/crackspiker/CrackSpikerPetrolState.h"

#include <utility>

#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/crackspiker/CrackSpikerAttackState.h"

namespace game {

CrackSpikerPetrolState::CrackSpikerPetrolState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                               CrackSpiker& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

// With speed 200, facing right and a 0.02 s frame, x becomes 200 × 1 × 0.02 = 4 units/s; y is
// passed through, so a fall is not cancelled.
void CrackSpikerPetrolState::Update() {
    EnemyState::Update();
    // The frame's length is part of the walk, so its pace follows the frame rate.
    enemy->SetVelocity({enemy->speed * enemy->facingDir * enemy->FrameTime(), enemy->Velocity().y});
    if (!enemy->IsGrounded()) enemy->Flip();
    if (enemy->IsWall()) enemy->Flip();
    if (enemy->IsPlayer() && enemy->AttackDistance() < enemy->attackDistance)
        enemystateMachine->ChangeState(*enemy->crackSpikerAttackState);
}

}  // namespace game
