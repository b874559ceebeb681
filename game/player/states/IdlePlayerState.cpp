#include "game/player/states/IdlePlayerState.h"

#include "game/player/PlayerMovement.h"
#include "game/player/states/MovePlayerState.h"
#include "game/player/states/PlayerStateManager.h"

namespace game {

void IdlePlayerState::Enter() {
    SetAnimBool(true);
    player.SetZeroVelocity();
}

void IdlePlayerState::Exit() { SetAnimBool(false); }

void IdlePlayerState::Update() {
    PlayerGroundedState::Update();
    // Stop only while still idle: once the rules have left for a dash, stopping
    // here would swallow the dash's one burst of speed on flat ground.
    if (stateManager.CurrentState() == this && Velocity().y == 0.0f && player.horizontal == 0.0f)
        player.SetZeroVelocity();
    // Even while Busy: holding a direction starts the run.
    if (player.horizontal != 0.0f) stateManager.ChangeState(*player.movePlayerState);
}

}  // namespace game
