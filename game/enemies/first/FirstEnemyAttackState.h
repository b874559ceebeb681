#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class FirstEnemy;

/// The brawler stands and attacks while the player is within attackDistance; the
/// blows come from the attack clip, not from this state.
class FirstEnemyAttackState : public EnemyState {
public:
    FirstEnemyAttackState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, FirstEnemy& enemy);

    void Enter() override;
    void Update() override;

    FirstEnemy* enemy;
    /// Set as the countdown on entry; nothing waits for it, s.
    float cooldownAttack = 0.5f;
};

}  // namespace game
