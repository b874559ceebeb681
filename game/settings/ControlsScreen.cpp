/*
 * Adds the name of the current input device to a modal panel, refreshed when the panel is shown
 * and on each of its frames.
 */
#include "game/settings/ControlsScreen.h"

#include "engine/app/EngineConfig.h"

namespace game {

void ControlsScreen::Describe(engine::TypeBuilder& t) {
    DescribeCommon(t);
    t.Field("deviceText", &ControlsScreen::deviceText);
}

std::string ControlsScreen::DeviceName() const {
    const engine::EngineConfig* config = Svc().config;
    // Mouse, no device and a missing config all read as "Keyboard".
    switch (config ? config->GetBindings().PromptDevice() : engine::InputDevice::Keyboard) {
        case engine::InputDevice::Gamepad: return "Gamepad";
        case engine::InputDevice::Touch: return "Touch";
        case engine::InputDevice::Keyboard:
        case engine::InputDevice::Mouse:
        case engine::InputDevice::None: break;
    }
    return "Keyboard";
}

void ControlsScreen::OnFrame() {
    // The base call must stay: it is what closes the screen on the back keys.
    UpdateDevice();
    ModalPanel::OnFrame();
}

void ControlsScreen::UpdateDevice() {
    if (deviceText) deviceText->SetText(DeviceName());
}

}  // namespace game
