#include "game/player/PlayerControls.h"

#include <initializer_list>

#include "game/player/InputController.h"

namespace game {

using engine::Key;
using engine::PadButton;

namespace {

bool AnyHeld(const engine::Input& in, std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (in.Held(k)) return true;
    return false;
}
bool AnyPressed(const engine::Input& in, std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (in.Pressed(k)) return true;
    return false;
}
bool AnyPadHeld(const engine::Input& in, std::initializer_list<PadButton> buttons) {
    for (PadButton b : buttons)
        if (in.PadHeld(b)) return true;
    return false;
}
bool AnyPadPressed(const engine::Input& in, std::initializer_list<PadButton> buttons) {
    for (PadButton b : buttons)
        if (in.PadPressed(b)) return true;
    return false;
}

}  // namespace

void PlayerControls::Describe(engine::TypeBuilder& t) { t.Field("stickDeadZone", &PlayerControls::stickDeadZone); }

void PlayerControls::OnFrame() {
    const engine::Input* in = Svc().input;
    InputController* controller = InputController::Instance.Get();
    if (!in || !controller) return;
    // A new holder starts from nothing held, so keys still down are sent afresh.
    if (driven_.Get() != controller) {
        Reset();
        driven_.Reset(controller);
    }
    DriveMove(*controller, *in);

    DriveAction(jumpActive_, *in, Key::J, {PadButton::A}, *controller, &InputController::JumpDown,
                &InputController::JumpUp);
    DriveAction(dashActive_, *in, Key::K, {PadButton::B, PadButton::LeftShoulder, PadButton::RightShoulder},
                *controller, &InputController::DashDown, &InputController::DashUp);
    DriveAction(attackActive_, *in, Key::L, {PadButton::X}, *controller, &InputController::AttackDown,
                &InputController::AttackUp);
}

int PlayerControls::HeldDirection(const engine::Input& in) {
    const float stickX = in.PadStick().x;
    const bool left = AnyHeld(in, {Key::Left, Key::A}) || AnyPressed(in, {Key::Left, Key::A}) ||
                      in.PadHeld(PadButton::DpadLeft) || stickX <= -stickDeadZone;
    const bool right = AnyHeld(in, {Key::Right, Key::D}) || AnyPressed(in, {Key::Right, Key::D}) ||
                       in.PadHeld(PadButton::DpadRight) || stickX >= stickDeadZone;
    if (left && !leftWasHeld_) latestSide_ = -1;
    if (right && !rightWasHeld_) latestSide_ = 1;
    leftWasHeld_ = left;
    rightWasHeld_ = right;
    if (left && right) return latestSide_;
    return left ? -1 : (right ? 1 : 0);
}

void PlayerControls::DriveMove(InputController& controller, const engine::Input& in) {
    const int direction = HeldDirection(in);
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

void PlayerControls::DriveAction(bool& active, const engine::Input& in, Key key,
                                 std::initializer_list<PadButton> pads, InputController& controller,
                                 void (InputController::*down)(), void (InputController::*up)()) {
    const bool pressed = in.Pressed(key) || AnyPadPressed(in, pads);
    const bool held = in.Held(key) || AnyPadHeld(in, pads);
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
