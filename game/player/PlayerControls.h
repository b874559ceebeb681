#pragma once

#include "engine/app/Bindings.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace game {

class InputController;

/// Desktop controls: keyboard and gamepad drive the InputController through the
/// same operations the on-screen buttons call, as if those buttons were pressed
/// and released. The keys and pad buttons are the player's bindings (the world's
/// EngineConfig; by default arrows / A / D / d-pad hold left or right, J, K, L and
/// the pad's A, B or shoulders, X press jump, dash and attack; the controls and
/// their defaults are project data); the left stick always holds left or right too.
/// The keys the player states read themselves (Q, F, Space, the "Jump" button) are
/// left alone.
class PlayerControls : public engine::Behaviour {
public:
    /// How far (0..1) the left stick must lean before it counts as held.
    float stickDeadZone = 0.5f;

    static void Describe(engine::TypeBuilder& t);

    void OnFrame() override;

private:
    const engine::Bindings& CurrentBindings() const;
    void DriveMove(InputController& controller, const engine::Input& in, const engine::Bindings& bindings);
    // Presses on a down edge and releases on the first frame the button is up, so a
    // tap within one frame still raises the pulse. `active`: sent down, not yet up.
    void DriveAction(bool& active, const engine::Input& in, const engine::Bindings& bindings,
                     std::string_view control, InputController& controller, void (InputController::*down)(),
                     void (InputController::*up)());
    int HeldDirection(const engine::Input& in, const engine::Bindings& bindings);
    void Reset();

    engine::Ref<InputController> driven_;
    // Direction last sent to the controller: -1, 0 or 1.
    int sentDirection_ = 0;
    bool leftWasHeld_ = false;
    bool rightWasHeld_ = false;
    // The side held most recently wins while both are held.
    int latestSide_ = 0;
    bool jumpActive_ = false;
    bool dashActive_ = false;
    bool attackActive_ = false;
};

}  // namespace game
