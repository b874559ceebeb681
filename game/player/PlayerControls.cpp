#include "game/player/PlayerControls.h"

#include "engine/app/EngineConfig.h"
#include "game/player/InputController.h"

namespace game {

using engine::Control;

void PlayerControls::Describe(engine::TypeBuilder& t) { t.Field("stickDeadZone", &PlayerControls::stickDeadZone); }

void PlayerControls::OnFrame() {
    const engine::Input* in = Svc().input;
    InputController* controller = InputController::Instance(Svc()).Get();
    if (!in || !controller) return;
    // A new holder starts from nothing held, so keys still down are sent afresh.
    if (driven_.Get() != controller) {
        Reset();
        driven_.Reset(controller);
    }
    const engine::Bindings& bindings = CurrentBindings();
    DriveMove(*controller, *in, bindings);

    DriveAction(jumpActive_, *in, bindings, Control::Jump, *controller, &InputController::JumpDown,
                &InputController::JumpUp);
    DriveAction(dashActive_, *in, bindings, Control::Dash, *controller, &InputController::DashDown,
                &InputController::DashUp);
    DriveAction(attackActive_, *in, bindings, Control::Attack, *controller, &InputController::AttackDown,
                &InputController::AttackUp);
}

const engine::Bindings& PlayerControls::CurrentBindings() const {
    static const engine::Bindings defaults;
    const engine::EngineConfig* config = Svc().config;
    return config ? config->GetBindings() : defaults;
}

int PlayerControls::HeldDirection(const engine::Input& in, const engine::Bindings& bindings) {
    const float stickX = in.ActionStick().x;
    // A key pressed and let go within one frame still counts as held for it.
    const bool left = bindings.Held(Control::Left, in) || bindings.Pressed(Control::Left, in) ||
                      stickX <= -stickDeadZone;
    const bool right = bindings.Held(Control::Right, in) || bindings.Pressed(Control::Right, in) ||
                       stickX >= stickDeadZone;
    if (left && !leftWasHeld_) latestSide_ = -1;
    if (right && !rightWasHeld_) latestSide_ = 1;
    leftWasHeld_ = left;
    rightWasHeld_ = right;
    if (left && right) return latestSide_;
    return left ? -1 : (right ? 1 : 0);
}

void PlayerControls::DriveMove(InputController& controller, const engine::Input& in,
                               const engine::Bindings& bindings) {
    const int direction = HeldDirection(in, bindings);
    // Only changes are sent, so the on-screen buttons keep working while no key is held.
    if (direction == sentDirection_) return;
    sentDirection_ = direction;
    if (direction < 0)
        controller.MoveLeft();
    else if (direction > 0)
        controller.MoveRight();
    else
        controller.MoveUp();
}

void PlayerControls::DriveAction(bool& active, const engine::Input& in, const engine::Bindings& bindings,
                                 Control control, InputController& controller, void (InputController::*down)(),
                                 void (InputController::*up)()) {
    const bool pressed = bindings.Pressed(control, in);
    const bool held = bindings.Held(control, in);
    if (pressed || (held && !active)) {
        (controller.*down)();
        active = true;
    } else if (active && !held) {
        (controller.*up)();
        active = false;
    }
}

void PlayerControls::Reset() {
    sentDirection_ = 0;
    leftWasHeld_ = false;
    rightWasHeld_ = false;
    latestSide_ = 0;
    jumpActive_ = false;
    dashActive_ = false;
    attackActive_ = false;
}

}  // namespace game
