#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class FirstEnemy;

/// The brawler has just landed: it stops, and hands over to idle while grounded.
class FirstEnemGroundState : public EnemyState {
public:
    FirstEnemGroundState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, FirstEnemy& enemy);

    void Enter() override;
    void Update() override;

    FirstEnemy* enemy;
};

}  // namespace game
