#pragma once

#include "game/player/states/PlayerGroundedState.h"

namespace game {

/// Running on the ground: the grounded rules every frame, the run velocity every
/// physics step, the dust trail while current. Parameter "Run".
class MovePlayerState : public PlayerGroundedState {
public:
    using PlayerGroundedState::PlayerGroundedState;

    void Enter() override;
    void Exit() override;
    void PhysicsUpdate() override;
};

}  // namespace game
