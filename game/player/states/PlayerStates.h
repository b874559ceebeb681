#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace game {

class InputController;
class PlayerMovement;
class PlayerStateManager;

/// Base of the player's states: plain objects made once per player that read and
/// write the player's fields and switch one bool animation parameter (`anim`).
/// Every hook does nothing here.
class PlayerStates {
public:
    PlayerStates(PlayerMovement& player, PlayerStateManager& stateManager, std::string anim);
    virtual ~PlayerStates() = default;
    PlayerStates(const PlayerStates&) = delete;
    PlayerStates& operator=(const PlayerStates&) = delete;

    /// Declared on every state; the attack uses PlayerMovement::trigger instead.
    bool trigger = false;
    PlayerMovement& player;
    PlayerStateManager& stateManager;
    /// The animation controller's bool parameter of this state.
    std::string anim;

    virtual void Enter() {}
    virtual void Exit() {}
    /// Once per frame while current.
    virtual void Update() {}
    /// Once per physics step while current.
    virtual void PhysicsUpdate() {}
    /// The player's animation event reached this state.
    virtual void AnimationTrigger() {}

protected:
    /// Switches this state's bool parameter `anim` on the player's animator.
    void SetAnimBool(bool on) const;
    void SetAnimFloat(const char* name, float value) const;
    void SetAnimInteger(const char* name, int value) const;

    /// The body's velocity, units/s ((0, 0) without a body).
    glm::vec2 Velocity() const;
    void SetBodyVelocity(glm::vec2 velocity) const;

    /// A key that went down this frame.
    bool KeyPressed(engine::Key key) const;
    /// The named button "Jump" went down this frame.
    bool JumpButtonPressed() const;
    /// The touch flags of the world's InputController::Instance (false without one).
    bool TouchJumping() const;
    bool TouchDashing() const;
    bool TouchAttacking() const;
    /// Key Q, or the touch attack once the attack cool-down is over.
    bool AttackRequested() const;
};

}  // namespace game
