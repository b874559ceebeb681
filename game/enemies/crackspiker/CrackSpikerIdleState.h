#pragma once

#include <string>

#include "game/enemies/EnemyState.h"

namespace game {

class CrackSpiker;

/// The spiked walker's pause before it walks: it turns away from ledges and walls
/// and walks on once grounded and the pause is over.
class CrackSpikerIdleState : public EnemyState {
public:
    CrackSpikerIdleState(EnemyStateMachine& machine, Enemy& enemyBase, std::string animBoolName, CrackSpiker& enemy);

    void Enter() override;
    void Update() override;

    CrackSpiker* enemy;
    /// Length of the pause, s.
    float idleTime = 0.5f;
};

}  // namespace game
