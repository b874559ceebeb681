#include "game/player/states/PlayerGroundedState.h"

#include "game/player/PlayerMovement.h"
#include "game/player/states/AttackPlayerState.h"
#include "game/player/states/DashPlayerState.h"
#include "game/player/states/IdlePlayerState.h"
#include "game/player/states/JumpPlayerState.h"
#include "game/player/states/MovePlayerState.h"
#include "game/player/states/PlayerAirState.h"
#include "game/player/states/PlayerStateManager.h"

namespace game {

void PlayerGroundedState::Update() {
    if (player.Busy) return;
    // Provisional: any later rule that picks a state overrides the fall.
    if (Velocity().y < 0.0f) stateManager.ChangeState(*player.airPlayerState);

    // The keyboard attack and dash skip their cool-downs; the touch ones wait.
    if (KeyPressed(engine::Key::Q)) {
        stateManager.ChangeState(*player.attackPlayerState);
        return;
    }
    if (TouchAttacking() && player.attackCoolDown < 0.0f) {
        stateManager.ChangeState(*player.attackPlayerState);
        return;
    }
    if (JumpButtonPressed() || TouchJumping()) {
        stateManager.ChangeState(*player.jumpPlayerState);
        return;
    }
    if (KeyPressed(engine::Key::F)) {
        stateManager.ChangeState(*player.dashPlayerState);
        return;
    }
    if (TouchDashing() && player.cooldown < 0.0f) {
        stateManager.ChangeState(*player.dashPlayerState);
        return;
    }
    if (player.IsGrounded()) {
        if (player.horizontal == 0.0f)
            stateManager.ChangeState(*player.idlePlayerState);
        else if (Velocity().x != 0.0f && player.IsGrounded())
            stateManager.ChangeState(*player.movePlayerState);
        // Otherwise (pushing against a wall) a fall found above stands.
    } else {
        stateManager.ChangeState(*player.airPlayerState);
    }
}

}  // namespace game
