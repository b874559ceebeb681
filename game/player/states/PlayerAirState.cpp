/*
 * Steers the body in the air and picks the next state each frame. The velocity is written first,
 * then landing, wall contact and attack are tested in that order, and the first that holds ends
 * the update.
 */
#include "game/player/states/PlayerAirState.h"

#include "game/player/PlayerMovement.h"
#include "game/player/states/AttackPlayerState.h"
#include "game/player/states/IdlePlayerState.h"
#include "game/player/states/PlayerStateManager.h"
#include "game/player/states/WallSlidePlayerState.h"

namespace game {

void PlayerAirState::Enter() { SetAnimBool(true); }

void PlayerAirState::Exit() { SetAnimBool(false); }

void PlayerAirState::Update() {
    const glm::vec2 v = Velocity();
    SetAnimFloat("VelocityY", v.y);
    // No acceleration and no limit: the input sets the horizontal speed outright.
    SetBodyVelocity({player.airmove * player.horizontal, v.y});

    if (player.IsGrounded()) {
        player.DustEffect();
        stateManager.ChangeState(*player.idlePlayerState);
        return;
    }
    // Tested after the ground, so a player touching both lands instead of sliding.
    if (player.IsWall()) {
        stateManager.ChangeState(*player.wallSlidePlayerState);
        return;
    }
    // Busy holds off only the attack; landing and wall contact above still go through.
    if (player.Busy) return;
    if (AttackRequested()) stateManager.ChangeState(*player.attackPlayerState);
}

}  // namespace game
