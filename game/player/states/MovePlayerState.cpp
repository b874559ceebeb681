/*
 * Turns the run animation and dust on and off with the state; transitions come from the inherited
 * grounded Update, which this class does not override.
 */
#include "game/player/states/MovePlayerState.h"

#include "game/player/PlayerMovement.h"

namespace game {

void MovePlayerState::Enter() {
    SetAnimBool(true);
    if (engine::ParticleEffect* dust = player.moveDustvfx.Get()) dust->Play();
}

void MovePlayerState::Exit() {
    SetAnimBool(false);
    if (engine::ParticleEffect* dust = player.moveDustvfx.Get()) dust->Stop();
}

void MovePlayerState::PhysicsUpdate() { player.SetVelocity(); }

}  // namespace game
