#pragma once

#include "game/player/states/PlayerStates.h"

namespace game {

/// Sliding down a wall in front of the player. Parameter "Slide".
class WallSlidePlayerState : public PlayerStates {
public:
    using PlayerStates::PlayerStates;

    /// The player's facingDir when the slide began.
    float wallFacing = 0.0f;

    void Enter() override;
    void Exit() override;
    /// Damps the fall once per frame (÷ wallSpeed), then: jump, turn away, land,
    /// stay on the wall, or drop off it.
    void Update() override;

private:
    /// The vertical velocity divided by wallSpeed.
    float DampedFall(float velocityY);

    bool reportedZeroWallSpeed_ = false;
};

}  // namespace game
