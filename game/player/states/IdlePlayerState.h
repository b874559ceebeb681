#pragma once

#include "game/player/states/PlayerGroundedState.h"

namespace game {

/// Standing still on the ground. Parameter "Idle".
class IdlePlayerState : public PlayerGroundedState {
public:
    using PlayerGroundedState::PlayerGroundedState;

    void Enter() override;
    void Exit() override;
    /// The grounded rules, then the idle steps: the stop while still idle, and the
    /// hand-over to run, which happens even when the rules changed state or were
    /// held off by Busy.
    void Update() override;
};

}  // namespace game
