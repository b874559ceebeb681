#pragma once

#include "game/player/states/PlayerStates.h"

namespace game {

/// The rules shared by every state on the ground (also the base of idle and run):
/// fall, attack, jump, dash, then idle or run. Its entry and exit touch no
/// parameter.
class PlayerGroundedState : public PlayerStates {
public:
    using PlayerStates::PlayerStates;

    /// The grounded rules. Every change made here is immediate, so a later rule
    /// that changes state overrides an earlier one within the same frame.
    void Update() override;
};

}  // namespace game
