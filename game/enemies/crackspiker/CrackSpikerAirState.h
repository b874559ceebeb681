#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class CrackSpiker;

/// The spiked walker's first state: falling until the ground ray finds ground,
/// where it stops dead.
class CrackSpikerAirState : public EnemyState {
public:
    CrackSpikerAirState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, CrackSpiker& enemy);

    void Update() override;

    CrackSpiker* enemy;
};

}  // namespace game
