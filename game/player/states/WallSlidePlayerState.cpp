/*
 * Slows the fall along a wall and decides each frame how the slide ends. The velocity is damped
 * first, then jump, turning away, landing and loss of the wall are tested in that order, so a jump
 * wins over the rest.
 */
#include "game/player/states/WallSlidePlayerState.h"

#include "engine/core/Log.h"
#include "game/player/PlayerMovement.h"
#include "game/player/states/IdlePlayerState.h"
#include "game/player/states/JumpPlayerState.h"
#include "game/player/states/PlayerAirState.h"
#include "game/player/states/PlayerStateManager.h"

namespace game {

void WallSlidePlayerState::Enter() {
    SetAnimBool(true);
    wallFacing = player.facingDir;
}

// The division applies on every update: with wallSpeed 2, a fall of -8 becomes -4, and -2 on the
// next update if nothing else changes it.
float WallSlidePlayerState::DampedFall(float velocityY) {
    if (player.wallSpeed != 0.0f) return velocityY / player.wallSpeed;
    // A zero divisor would send the body off to infinity: no damping instead.
    if (!reportedZeroWallSpeed_) {
        // Set even without a log, so the message is tried once per state object, not every frame.
        reportedZeroWallSpeed_ = true;
        if (engine::Log* log = player.Svc().log)
            log->Error("PlayerMovement on \"" + player.Object().Name() + "\": wallSpeed is 0; the wall slide is not damped");
    }
    return velocityY;
}

void WallSlidePlayerState::Exit() { SetAnimBool(false); }

void WallSlidePlayerState::Update() {
    SetBodyVelocity({0.0f, DampedFall(Velocity().y)});

    if (KeyPressed(engine::Key::Space) || TouchJumping()) {
        stateManager.ChangeState(*player.jumpPlayerState);
        return;
    }
    if (wallFacing != player.facingDir) {
        stateManager.ChangeState(*player.airPlayerState);
        return;
    }
    if (player.IsGrounded()) {
        stateManager.ChangeState(*player.idlePlayerState);
        return;
    }
    if (player.IsWall()) return;
    stateManager.ChangeState(*player.airPlayerState);
}

}  // namespace game
