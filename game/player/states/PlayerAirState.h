#pragma once

#include "game/player/states/PlayerStates.h"

namespace game {

/// Falling or coasting in the air: plain air control, landing, wall contact and
/// the air attack. Parameter "Jump".
class PlayerAirState : public PlayerStates {
public:
    using PlayerStates::PlayerStates;

    void Enter() override;
    void Exit() override;
    void Update() override;
};

}  // namespace game
