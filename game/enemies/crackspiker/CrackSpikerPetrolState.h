#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class CrackSpiker;

/// The spiked walker's walk: every frame along its facing, turning at ledges and
/// walls, until a player seen ahead is within attackDistance.
class CrackSpikerPetrolState : public EnemyState {
public:
    CrackSpikerPetrolState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName,
                           CrackSpiker& enemy);

    void Update() override;

    CrackSpiker* enemy;
};

}  // namespace game
