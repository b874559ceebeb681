/*
 * Gives the concrete states their access to the player's animator, body, keys and touch controls.
 * Each helper looks its target up at the moment of the call; when it is missing, a write is
 * dropped and a read yields zero or false, so the states call them without null checks of their
 * own.
 */
#include "game/player/states/PlayerStates.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "game/ControlNames.h"
#include "game/player/InputController.h"
#include "game/player/PlayerMovement.h"

namespace game {

// Both references are kept, not copied: the player and the manager must outlive the state.
PlayerStates::PlayerStates(PlayerMovement& player_, PlayerStateManager& stateManager_, std::string anim_)
    : player(player_), stateManager(stateManager_), anim(std::move(anim_)) {}

void PlayerStates::SetAnimBool(bool on) const {
    if (engine::Animator* a = player.animator.Get()) a->SetBool(anim, on);
}

void PlayerStates::SetAnimFloat(const char* name, float value) const {
    if (engine::Animator* a = player.animator.Get()) a->SetFloat(name, value);
}

void PlayerStates::SetAnimInteger(const char* name, int value) const {
    if (engine::Animator* a = player.animator.Get()) a->SetInteger(name, value);
}

glm::vec2 PlayerStates::Velocity() const {
    if (engine::RigidBody* rb = player.rb.Get()) return rb->Velocity();
    return {0.0f, 0.0f};
}

void PlayerStates::SetBodyVelocity(glm::vec2 velocity) const {
    // Replaces both components, so a caller that wants to keep the fall passes Velocity().y back
    // in, as the jump does.
    if (engine::RigidBody* rb = player.rb.Get()) rb->SetVelocity(velocity);
}

bool PlayerStates::KeyPressed(engine::Key key) const {
    const engine::Input* input = player.Svc().input;
    return input && input->ActionPressed(key);
}

bool PlayerStates::JumpButtonPressed() const {
    const engine::Input* input = player.Svc().input;
    return input && input->ButtonPressed(controls::kJumpButton);
}

bool PlayerStates::TouchJumping() const {
    const InputController* touch = InputController::Instance(player.Svc()).Get();
    return touch && touch->jumping;
}

bool PlayerStates::TouchDashing() const {
    const InputController* touch = InputController::Instance(player.Svc()).Get();
    return touch && touch->dashing;
}

bool PlayerStates::TouchAttacking() const {
    const InputController* touch = InputController::Instance(player.Svc()).Get();
    return touch && touch->attacking;
}

bool PlayerStates::AttackRequested() const {
    // The cool-down must be below 0: at exactly 0 a touch is still refused, while Q skips the
    // test.
    return KeyPressed(engine::Key::Q) || (TouchAttacking() && player.attackCoolDown < 0.0f);
}

}  // namespace game
