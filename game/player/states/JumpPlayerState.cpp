#include "game/player/states/JumpPlayerState.h"

#include "game/player/PlayerMovement.h"
#include "game/player/states/AttackPlayerState.h"
#include "game/player/states/PlayerAirState.h"
#include "game/player/states/PlayerGroundedState.h"
#include "game/player/states/PlayerStateManager.h"

namespace game {

void JumpPlayerState::Enter() {
    SetAnimBool(true);
    player.Jump();
    // A jump cuts the running dust off at once.
    if (engine::ParticleEffect* dust = player.moveDustvfx.Get()) {
        dust->Play();
        dust->Stop();
    }
}

void JumpPlayerState::Exit() { SetAnimBool(false); }

void JumpPlayerState::Update() {
    SetBodyVelocity({player.airmove * player.horizontal, Velocity().y});
    // Right after take-off the probe may still touch the ground: the grounded
    // state then carries on with the rising velocity.
    if (player.IsGrounded()) {
        stateManager.ChangeState(*player.playerGroundedState);
        return;
    }
    if (Velocity().y < 0.0f) {
        stateManager.ChangeState(*player.airPlayerState);
        return;
    }
    if (player.Busy) return;
    if (AttackRequested()) stateManager.ChangeState(*player.attackPlayerState);
}

}  // namespace game
