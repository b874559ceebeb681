/*
 * Holds the state of the on-screen controls as plain fields that button operations write and other
 * code reads. Move operations set the direction until another one replaces it. Each action has a
 * Down operation that starts a named Pulse sequence and an Up operation that stops it by the same
 * name, so the two strings of a pair must match.
 */
#include "game/player/InputController.h"

#include "engine/core/Scene.h"
#include "game/player/PlayerMovement.h"

namespace game {

const engine::Ref<InputController>& InputController::Instance(engine::Services& world) { return world.instances.Of<InputController>(); }

void InputController::Describe(engine::TypeBuilder& t) {
    t.Field("input", &InputController::input);
    t.Field("jumping", &InputController::jumping);
    t.Field("dashing", &InputController::dashing);
    t.Field("attacking", &InputController::attacking);
    t.Operation("MoveLeft", &InputController::MoveLeft);
    t.Operation("MoveRight", &InputController::MoveRight);
    t.Operation("MoveUp", &InputController::MoveUp);
    t.Operation("JumpDown", &InputController::JumpDown);
    t.Operation("JumpUp", &InputController::JumpUp);
    t.Operation("DashDown", &InputController::DashDown);
    t.Operation("DashUp", &InputController::DashUp);
    t.Operation("AttackDown", &InputController::AttackDown);
    t.Operation("AttackUp", &InputController::AttackUp);
}

void InputController::OnCreated() {
    // The newest holder wins: the older behaviour goes, its object stays.
    engine::Ref<InputController>& newest = Svc().instances.Of<InputController>();
    // The check against `this` keeps a repeated call from destroying the current holder.
    if (InputController* older = newest.Get(); older && older != this) older->GetScene().Destroy(*older);
    newest.Reset(this);
}

void InputController::OnFirstFrame() {
    engine::GameObject* tagged = GetScene().FindWithTag("Player");
    // Ends up null when no object has the tag or the tagged one has no PlayerMovement.
    player_.Reset(tagged ? tagged->Get<PlayerMovement>() : nullptr);
}

void InputController::MoveLeft() { input = {-1.0f, 0.0f}; }
void InputController::MoveRight() { input = {1.0f, 0.0f}; }
// Sets no upward direction: it clears the held one, ending a MoveLeft or MoveRight.
void InputController::MoveUp() { input = {0.0f, 0.0f}; }

void InputController::JumpDown() { StartSequence(Pulse(&InputController::jumping), "JumpinChange"); }
// Stopping the sequence keeps its delayed reset from cutting short a later press. A stopped Pulse
// never reaches its own reset, so the flag is lowered here by hand.
void InputController::JumpUp() {
    StopSequences("JumpinChange");
    jumping = false;
}

void InputController::DashDown() { StartSequence(Pulse(&InputController::dashing), "DashingChange"); }
void InputController::DashUp() {
    StopSequences("DashingChange");
    dashing = false;
}

void InputController::AttackDown() { StartSequence(Pulse(&InputController::attacking), "AttackingChange"); }
void InputController::AttackUp() {
    StopSequences("AttackingChange");
    attacking = false;
}

// Taking a pointer to member lets one coroutine serve all three flags. Without an Up, the flag
// falls by itself once the wait of 0.1 scaled seconds is over.
engine::Sequence InputController::Pulse(bool InputController::*flag) {
    this->*flag = true;
    co_await engine::WaitSeconds{pulseSeconds};
    this->*flag = false;
}

}  // namespace game
