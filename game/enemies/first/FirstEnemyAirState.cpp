/*
 * Holds the brawler in its falling state until the ground ray hits, then hands over to the ground
 * state. The velocity is left alone here because that state's Enter clears it.
 */
#include "game/enemies/first/FirstEnemyAirState.h"

#include <utility>

#include "game/enemies/first/FirstEnemGroundState.h"
#include "game/enemies/first/FirstEnemy.h"

namespace game {

FirstEnemyAirState::FirstEnemyAirState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                                       FirstEnemy& enemy)
    : EnemyState(machine, enemyBase, std::move(animBoolName)), enemy(&enemy) {}

void FirstEnemyAirState::Update() {
    EnemyState::Update();
    if (enemy->IsGrounded()) enemystateMachine->ChangeState(*enemy->firstEnemGroundState);
}

}  // namespace game
