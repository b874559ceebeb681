#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class FirstEnemy;

/// The brawler runs at double speed along its facing, over edges too, until it is
/// close enough to attack. Its countdown is never set: it starts at 0 and only
/// runs down.
class FirstEnemyChargeState : public EnemyState {
public:
    FirstEnemyChargeState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, FirstEnemy& enemy);

    void Update() override;

    FirstEnemy* enemy;
};

}  // namespace game
