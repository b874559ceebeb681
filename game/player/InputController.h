#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PlayerMovement;

/// State of the on-screen controls: the held move direction and three action
/// flags that pulse for at most 0.1 scaled seconds per press. The player pulls
/// these through its world's `Instance` every frame; the buttons (and desktop keys
/// through PlayerControls) call the operations.
class InputController : public engine::Behaviour {
public:
    /// The newest holder of `world`; creating another there destroys the older behaviour.
    static const engine::Ref<InputController>& Instance(engine::Services& world);

    /// Held direction: x is -1, 0 or 1; y stays 0.
    glm::vec2 input{0.0f, 0.0f};
    bool jumping = false;
    bool dashing = false;
    bool attacking = false;

    /// How long a press keeps its action flag up, in scaled seconds.
    static constexpr double pulseSeconds = 0.1;

    static void Describe(engine::TypeBuilder& t);

    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void JumpDown();
    void JumpUp();
    void DashDown();
    void DashUp();
    void AttackDown();
    void AttackUp();

    void OnCreated() override;
    void OnFirstFrame() override;

private:
    // Raises one action flag for pulseSeconds; runs as "JumpinChange",
    // "DashingChange" or "AttackingChange".
    engine::Sequence Pulse(bool InputController::*flag);

    // Kept as the scene keeps it; nothing here reads it.
    engine::Ref<PlayerMovement> player_;
};

}  // namespace game
