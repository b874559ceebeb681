#pragma once

#include "game/player/states/PlayerStates.h"

namespace game {

/// Take-off and the rise of a jump. Parameter "Jump" (shared with the air state).
class JumpPlayerState : public PlayerStates {
public:
    using PlayerStates::PlayerStates;

    void Enter() override;
    void Exit() override;
    void Update() override;
};

}  // namespace game
