/*
 * Polls keys, pad buttons and the left stick once a frame and turns changes in them into calls on
 * the current InputController. OnFrame finds the controller, clears the remembered state if it is
 * a different one, then handles movement and the three actions. What was last sent is kept between
 * frames, so a steady hold produces one call, not one per frame.
 */
#include "game/player/PlayerControls.h"

#include "engine/app/EngineConfig.h"
#include "game/ControlNames.h"
#include "game/player/InputController.h"

namespace game {

namespace {

// A control the project does not define is never held.
bool Held(const engine::Bindings& bindings, std::string_view control, const engine::Input& in) {
    const std::optional<engine::ControlId> c = bindings.Find(control);
    return c && (bindings.Held(*c, in) || bindings.Pressed(*c, in));
}

}  // namespace

void PlayerControls::Describe(engine::TypeBuilder& t) { t.Field("stickDeadZone", &PlayerControls::stickDeadZone); }

void PlayerControls::OnFrame() {
    const engine::Input* in = Svc().input;
    InputController* controller = InputController::Instance(Svc()).Get();
    // Remembered state survives this exit, so a release missed meanwhile is still sent once the
    // same controller and input are back.
    if (!in || !controller) return;
    // A new holder starts from nothing held, so keys still down are sent afresh.
    if (driven_.Get() != controller) {
        Reset();
        driven_.Reset(controller);
    }
    const engine::Bindings& bindings = CurrentBindings();
    DriveMove(*controller, *in, bindings);

    DriveAction(jumpActive_, *in, bindings, controls::kJump, *controller, &InputController::JumpDown,
                &InputController::JumpUp);
    DriveAction(dashActive_, *in, bindings, controls::kDash, *controller, &InputController::DashDown,
                &InputController::DashUp);
    DriveAction(attackActive_, *in, bindings, controls::kAttack, *controller, &InputController::AttackDown,
                &InputController::AttackUp);
}

const engine::Bindings& PlayerControls::CurrentBindings() const {
    // Static because the function returns a reference, which must outlive the call.
    static const engine::Bindings defaults;
    const engine::EngineConfig* config = Svc().config;
    return config ? config->GetBindings() : defaults;
}

int PlayerControls::HeldDirection(const engine::Input& in, const engine::Bindings& bindings) {
    const float stickX = in.ActionStick().x;
    // A key pressed and let go within one frame still counts as held for it.
    const bool left = Held(bindings, controls::kLeft, in) || stickX <= -stickDeadZone;
    // stickDeadZone must stay above 0: at 0 a centred stick would pass both side tests.
    const bool right = Held(bindings, controls::kRight, in) || stickX >= stickDeadZone;
    // Only a fresh press changes the side. Holding left, then adding right, gives 1; letting go of
    // right gives -1 again. If both start in one frame, right wins because it is tested last.
    if (left && !leftWasHeld_) latestSide_ = -1;
    if (right && !rightWasHeld_) latestSide_ = 1;
    leftWasHeld_ = left;
    rightWasHeld_ = right;
    if (left && right) return latestSide_;
    return left ? -1 : (right ? 1 : 0);
}

void PlayerControls::DriveMove(InputController& controller, const engine::Input& in,
                               const engine::Bindings& bindings) {
    // Runs before the early return because it also updates the side memory, which must follow
    // every frame.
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
                                 std::string_view control, InputController& controller,
                                 void (InputController::*down)(), void (InputController::*up)()) {
    const std::optional<engine::ControlId> c = bindings.Find(control);
    const bool pressed = c && bindings.Pressed(*c, in);
    const bool held = c && bindings.Held(*c, in);
    // The second test catches a control already down after Reset, which has no new press to
    // report. A control that loses its binding reads as not held, so an active action is released
    // below.
    if (pressed || (held && !active)) {
        (controller.*down)();
        active = true;
    } else if (active && !held) {
        (controller.*up)();
        active = false;
    }
}

void PlayerControls::Reset() {
    // Matches "nothing held", so a new controller gets no MoveUp until a direction has been sent.
    sentDirection_ = 0;
    leftWasHeld_ = false;
    rightWasHeld_ = false;
    latestSide_ = 0;
    jumpActive_ = false;
    dashActive_ = false;
    attackActive_ = false;
}

}  // namespace game
