#pragma once

#include <memory>

#include "engine/core/TypeRegistry.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAttackTrigger.h"
#include "game/enemies/EnemyStateMachine.h"

namespace game {

class FirstEnemyIdleState;
class FirstEnemyPetrolState;
class FirstEnemyAirState;
class FirstEnemyAttackState;
class FirstEnemyChargeState;
class FirstEnemGroundState;

/// The ground brawler: drops onto the ground, pauses, patrols in short pushes,
/// turns at walls and ledges, charges at double speed at a player it sees ahead
/// and stands attacking while the player is within attackDistance. Its blows come
/// from the attack clip through AttackAnimationTriggerEnemy.
///
/// `speed` is a per-frame factor: a push is speed × facing × frame time, units/s.
class FirstEnemy : public Enemy {
public:
    FirstEnemy();
    ~FirstEnemy() override;

    // Made when the enemy is created, never replaced.
    std::unique_ptr<EnemyStateMachine> enemyStatemachine;
    std::unique_ptr<FirstEnemyIdleState> firstEnemyIdleState;
    std::unique_ptr<FirstEnemyPetrolState> firstEnemyPetrolState;
    std::unique_ptr<FirstEnemyAirState> firstEnemyAirState;
    std::unique_ptr<FirstEnemyAttackState> firstEnemyAttackState;
    std::unique_ptr<FirstEnemyChargeState> firstEnemyChargeState;
    std::unique_ptr<FirstEnemGroundState> firstEnemGroundState;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    /// Full health, then the machine starts in the air state.
    void OnFirstFrame() override;
    /// Runs the current state, except while a knock-back freezes the machine.
    void OnFrame() override;
};

/// Calls the brawler's blow from its attack clip.
using AttackAnimationTriggerEnemy = EnemyAttackTrigger<FirstEnemy>;

}  // namespace game
