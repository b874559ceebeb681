#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/ControlSet.h"
#include "engine/input/Input.h"

namespace engine {

/// Where the player's latest input came from: keys, a pad, a finger on the screen
/// or a mouse click. Bindings decides what follows from it (prompts, the on-screen
/// buttons, the focus frame), so every reader agrees.
enum class InputDevice : std::uint8_t { None, Keyboard, Gamepad, Touch, Mouse };

/// What a rebinding did: refused (with the reason) or applied (with a note when
/// the input was taken from another control).
struct RebindResult {
    bool applied = false;
    std::string message;
};

/// Which keys and gamepad buttons drive each of the project's controls (a
/// ControlSet), how a player rebinds them, and which device was used last.
///
/// Each control holds up to kMaxInputs keys and kMaxInputs pad buttons, in slot
/// order. An input drives one control only: binding it to one takes it from any
/// other. The inputs the project keeps (ControlSet::KeptKey) cannot be bound, nor can
/// F11 (fullscreen) or the pad's Guide, which belongs to the system.
class Bindings {
public:
    static constexpr std::size_t kMaxInputs = ControlSet::kMaxInputs;

    /// No controls until SetControls.
    Bindings();
    explicit Bindings(std::shared_ptr<const ControlSet> controls);

    /// Takes the project's controls, each with its default inputs.
    void SetControls(std::shared_ptr<const ControlSet> controls);
    const ControlSet& Controls() const { return *controls_; }
    const std::shared_ptr<const ControlSet>& SharedControls() const { return controls_; }
    /// The control of that name in the project's set.
    std::optional<ControlId> Find(std::string_view name) const { return controls_->Find(name); }

    /// A control's inputs; none for a control the set does not have.
    const std::vector<Key>& Keys(ControlId c) const;
    const std::vector<PadButton>& Buttons(ControlId c) const;

    /// Any of the control's keys or pad buttons is held / went down this frame. A
    /// control reads as idle while the input's game actions are suspended
    /// (Input::ActionsSuspended) unless it answers while paused (ControlInfo::whilePaused).
    bool Held(ControlId c, const Input& in) const;
    bool Pressed(ControlId c, const Input& in) const;

    /// Puts `key` into `slot` of the control's keys (past the end: appended).
    RebindResult BindKey(ControlId c, std::size_t slot, Key key);
    RebindResult BindButton(ControlId c, std::size_t slot, PadButton button);
    /// Empties a slot (later slots move up).
    void ClearKey(ControlId c, std::size_t slot);
    void ClearButton(ControlId c, std::size_t slot);
    void ResetToDefaults();
    bool IsDefault() const;

    /// Why `key` may not be bound to `c`, or "" when it may.
    std::string KeyRefusal(ControlId c, Key key) const;
    std::string ButtonRefusal(ControlId c, PadButton button) const;

    /// Notes which device this frame's input came from (keys, pad buttons or a leaning
    /// stick, finger or mouse presses); a frame without input changes nothing. Of
    /// several in one frame a finger counts first, then the pad, the keys, the mouse.
    void Observe(const Input& in);
    InputDevice LastDevice() const { return lastDevice_; }
    void SetLastDevice(InputDevice device);

    /// The device whose inputs prompts and the controls screen name: Touch after a
    /// finger, otherwise the keyboard or the pad, whichever was used last (a mouse
    /// player plays with the keyboard; None and Mouse alone read as the keyboard).
    InputDevice PromptDevice() const;
    /// The on-screen game buttons show only while a finger was the latest input:
    /// never at the start, never for a mouse.
    bool WantsTouchControls() const { return lastDevice_ == InputDevice::Touch; }
    /// Keyboard and pad players get a focus frame on menus; pointer players do not.
    bool WantsFocus() const { return lastDevice_ == InputDevice::Keyboard || lastDevice_ == InputDevice::Gamepad; }

    /// The control's inputs on `device` for prompts ("J", "A / LB", "on-screen " and
    /// its title, "stick" on the pad for a control the stick drives); None and Mouse
    /// read as the keyboard.
    std::string Describe(ControlId c, InputDevice device) const;
    static std::string KeyLabel(Key key);
    static std::string ButtonLabel(PadButton button);
    /// The control's name in files and data, and its title for people ("?" for a
    /// control the set does not have).
    std::string_view ControlName(ControlId c) const;
    std::string_view ControlTitle(ControlId c) const;

    /// {"<control name>": {"keys": ["Left", "A"], "pad": ["DpadLeft"]}, ...}
    nlohmann::json ToJson() const;
    /// Reads what ToJson writes. A control or list that is missing keeps its default;
    /// one that is bad keeps its default too and is described in `problems`.
    void FromJson(const nlohmann::json& j, std::vector<std::string>& problems);

    /// Changes with every change of a binding.
    std::uint64_t Revision() const { return revision_; }

private:
    static std::size_t Index(ControlId c) { return static_cast<std::size_t>(c); }
    bool Answers(ControlId c, const Input& in) const;
    template <class T>
    static void Place(std::vector<T>& list, std::size_t slot, T value);

    std::shared_ptr<const ControlSet> controls_;
    std::vector<std::vector<Key>> keys_;
    std::vector<std::vector<PadButton>> buttons_;
    InputDevice lastDevice_ = InputDevice::None;
    /// The keyboard or the pad, whichever played last.
    InputDevice keysDevice_ = InputDevice::Keyboard;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
