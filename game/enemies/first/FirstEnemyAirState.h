#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class FirstEnemy;

/// The brawler's first state: falling until the ground ray finds ground.
class FirstEnemyAirState : public EnemyState {
public:
    FirstEnemyAirState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, FirstEnemy& enemy);

    void Update() override;

    FirstEnemy* enemy;
};

}  // namespace game
