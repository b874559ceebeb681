#include "game/player/states/DashPlayerState.h"

#include "game/player/PlayerMovement.h"
#include "game/player/states/IdlePlayerState.h"
#include "game/player/states/PlayerAirState.h"
#include "game/player/states/PlayerStateManager.h"

namespace game {

void DashPlayerState::Enter() {
    SetAnimBool(true);
    player.dashTime = player.dashTimerSet;
    player.cooldown = player.dashcoolDownTime;
    player.Dash();
    if (engine::ParticleEffect* dust = player.moveDustvfx.Get()) dust->Play();
}

void DashPlayerState::Exit() {
    SetAnimBool(false);
    if (engine::ParticleEffect* dust = player.moveDustvfx.Get()) dust->Stop();
}

void DashPlayerState::Update() {
    // Idle's entry stops the body; the ground check below still runs.
    if (player.dashTime < 0.0f) stateManager.ChangeState(*player.idlePlayerState);
    if (!player.IsGrounded()) {
        // Ends the ghost trail too.
        player.dashTime = 0.0f;
        stateManager.ChangeState(*player.airPlayerState);
    }
}

}  // namespace game
