#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class CrackSpiker;

/// The spiked walker has just landed: it hands over to idle while grounded.
class CrackSpikerGroundState : public EnemyState {
public:
    CrackSpikerGroundState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                           CrackSpiker& enemy);

    void Update() override;

    CrackSpiker* enemy;
};

}  // namespace game
