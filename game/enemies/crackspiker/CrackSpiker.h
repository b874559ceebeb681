#pragma once

#include <memory>

#include "engine/core/TypeRegistry.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAttackTrigger.h"
#include "game/enemies/EnemyStateMachine.h"

namespace game {

class CrackSpikerIdleState;
class CrackSpikerGroundState;
class CrackSpikerPetrolState;
class CrackSpikerAirState;
class CrackSpikerAttackState;

/// The spiked walker: drops onto the ground, pauses, then walks on, turning at
/// walls and ledges, and stops walking only to attack a player that is both seen
/// ahead and within attackDistance. Its blows come from the attack clip through
/// AttackAnimationTriggerCrackEnemy.
///
/// `speed` is a per-frame factor: the walk is speed × facing × frame time, units/s.
class CrackSpiker : public Enemy {
public:
    CrackSpiker();
    ~CrackSpiker() override;

    // Made when the enemy is created, never replaced.
    std::unique_ptr<CrackSpikerIdleState> crackSpikerIdleState;
    std::unique_ptr<EnemyStateMachine> enemyStatemachine;
    std::unique_ptr<CrackSpikerGroundState> crackSpikerGroundState;
    std::unique_ptr<CrackSpikerPetrolState> crackSpikerPetrolState;
    std::unique_ptr<CrackSpikerAirState> crackSpikerAirState;
    std::unique_ptr<CrackSpikerAttackState> crackSpikerAttackState;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    /// Full health, then the machine starts in the air state.
    void OnFirstFrame() override;
    /// Runs the current state, except while a knock-back freezes the machine.
    void OnFrame() override;
};

/// Calls the spiked walker's blow from its attack clip.
using AttackAnimationTriggerCrackEnemy = EnemyAttackTrigger<CrackSpiker>;

}  // namespace game
