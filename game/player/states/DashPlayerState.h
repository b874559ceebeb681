#pragma once

#include "game/player/states/PlayerStates.h"

namespace game {

/// The dash: one burst of horizontal velocity on entry, then coasting under
/// physics until the dash time runs out or the ground goes. Parameter "Dash".
class DashPlayerState : public PlayerStates {
public:
    using PlayerStates::PlayerStates;

    void Enter() override;
    void Exit() override;
    void Update() override;
};

}  // namespace game
