#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class FirstEnemy;

/// The brawler's patrol: a push along its facing every `jumptime` seconds, a turn
/// at walls, a stop and turn at ledges, and a charge at a player seen ahead.
class FirstEnemyPetrolState : public EnemyState {
public:
    FirstEnemyPetrolState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, FirstEnemy& enemy);

    void Enter() override;
    void Update() override;

    FirstEnemy* enemy;
    /// Time between two pushes, s.
    float jumptime = 2.0f;
};

}  // namespace game
