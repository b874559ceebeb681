#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class CrackSpiker;

/// The spiked walker attacks while it sees the player ahead; once the player is
/// out of sight and beyond attackDistance it goes back to idle. It keeps whatever
/// velocity its last step gave it; the blows come from the attack clip.
class CrackSpikerAttackState : public EnemyState {
public:
    CrackSpikerAttackState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                           CrackSpiker& enemy);

    void Update() override;

    CrackSpiker* enemy;
};

}  // namespace game
