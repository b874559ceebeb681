#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/Bindings.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

class SettingsPanel;

/// One slot of a control's bindings in the settings panel: its label names the key
/// (device "keyboard") or pad button (device "gamepad") in `slot` of `control`;
/// clicking it (bind its Button's click to StartCapture) waits for the next key or
/// button, which takes the slot. While waiting, Esc (or the pad's Back) cancels and
/// Backspace empties the slot; a pointer press elsewhere cancels too. A refused input
/// is explained on the panel's status line and the wait goes on.
class BindingButton : public engine::Behaviour {
public:
    /// The name of one of the project's controls ("Left", "Right", "Jump", "Dash",
    /// "Attack" or "Pause").
    std::string control = "Jump";
    /// "keyboard" or "gamepad".
    std::string device = "keyboard";
    int slot = 0;
    /// The last column of a row: it also names the inputs past its slot ("LB, RB").
    bool lastColumn = false;
    engine::Ref<engine::UiText> label;

    static void Describe(engine::TypeBuilder& t);

    void StartCapture();
    void CancelCapture();
    bool Capturing() const { return capturing_; }
    /// Waiting, or the wait ended this frame: the back keys were this row's input.
    bool UsesBackKeys() const;

    void OnCreated() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    bool Gamepad() const { return device == "gamepad"; }
    /// `control` in the world's bindings; nothing when the project has no such control.
    std::optional<engine::ControlId> Control() const;
    void Capture(const engine::Input& in, engine::Bindings& bindings, engine::ControlId c);
    void Finish(const std::string& status);
    void Status(const std::string& text);
    std::string SlotText(const engine::Bindings& bindings, engine::ControlId c) const;

    std::uint64_t Frame() const;

    bool capturing_ = false;
    std::uint64_t captureFrame_ = 0;
    std::uint64_t endedFrame_ = 0;
};

}  // namespace game
