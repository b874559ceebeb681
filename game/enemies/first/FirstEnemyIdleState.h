#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class FirstEnemy;

/// The brawler's pause between patrol pushes: it looks about once (a flip window
/// near the middle of the pause) and leaves for patrol, charge or attack.
class FirstEnemyIdleState : public EnemyState {
public:
    FirstEnemyIdleState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, FirstEnemy& enemy);

    void Enter() override;
    void Update() override;

    FirstEnemy* enemy;
    /// Length of the pause, s.
    float idleTime = 0.5f;
};

}  // namespace game
