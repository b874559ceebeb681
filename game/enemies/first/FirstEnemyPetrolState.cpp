#include "game/enemies/first/FirstEnemyPetrolState.h"

#include <utility>

#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/first/FirstEnemyChargeState.h"

namespace game {

FirstEnemyPetrolState::FirstEnemyPetrolState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                             FirstEnemy& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void FirstEnemyPetrolState::Enter() {
    EnemyState::Enter();
    stateTimer = jumptime;
}

void FirstEnemyPetrolState::Update() {
    EnemyState::Update();
    if (enemy->IsWall()) {
        enemy->Flip();
        return;
    }
    if (stateTimer < 0.0f && enemy->IsGrounded()) {
        // The frame's length is part of the push, so it depends on the frame rate.
        enemy->SetVelocity({enemy->speed * enemy->facingDir * enemy->FrameTime(), enemy->Velocity().y});
        stateTimer = jumptime;
    }
    if (enemy->IsPlayer()) {
        enemystateMachine->ChangeState(*enemy->firstEnemyChargeState);
        return;
    }
    if (enemy->IsGrounded()) return;
    // The ground ray found nothing: a ledge ahead (or the air).
    enemy->SetVelocity({0.0f, 0.0f});
    enemy->Flip();
}

}  // namespace game
