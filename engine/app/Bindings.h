#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace engine {

/// The player's controls that keys and gamepad buttons can be bound to.
enum class Control : std::uint8_t { Left, Right, Jump, Dash, Attack, Pause, Count };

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

/// Which keys and gamepad buttons drive each control, how a player rebinds them,
/// and which device was used last.
///
/// Each control holds up to kMaxInputs keys and kMaxInputs pad buttons, in slot
/// order. An input drives one control only: binding it to one takes it from any
/// other. Keys the game reads by itself (Q attack, F dash, Space, W and Up jump) and
/// F11 (fullscreen) cannot be bound; Escape only to Pause. The pad's Guide belongs
/// to the system and Back cancels a rebinding, so neither can be bound. The left
/// stick always moves left and right besides the buttons bound to Left and Right.
class Bindings {
public:
    static constexpr std::size_t kMaxInputs = 4;
    static constexpr std::size_t kControls = static_cast<std::size_t>(Control::Count);

    /// The default bindings.
    Bindings();

    const std::vector<Key>& Keys(Control c) const { return keys_[Index(c)]; }
    const std::vector<PadButton>& Buttons(Control c) const { return buttons_[Index(c)]; }

    /// Any of the control's keys or pad buttons is held / went down this frame. The
    /// game's controls read as idle while the input's game actions are suspended
    /// (Input::ActionsSuspended); Pause, which works the menus, always answers.
    bool Held(Control c, const Input& in) const;
    bool Pressed(Control c, const Input& in) const;

    /// Puts `key` into `slot` of the control's keys (past the end: appended).
    RebindResult BindKey(Control c, std::size_t slot, Key key);
    RebindResult BindButton(Control c, std::size_t slot, PadButton button);
    /// Empties a slot (later slots move up).
    void ClearKey(Control c, std::size_t slot);
    void ClearButton(Control c, std::size_t slot);
    void ResetToDefaults();
    bool IsDefault() const;

    /// Why `key` may not be bound to `c`, or "" when it may.
    static std::string KeyRefusal(Control c, Key key);
    static std::string ButtonRefusal(Control c, PadButton button);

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

    /// The control's inputs on `device` for prompts ("J", "A / LB", "on-screen Jump");
    /// None and Mouse read as the keyboard.
    std::string Describe(Control c, InputDevice device) const;
    static std::string KeyLabel(Key key);
    static std::string ButtonLabel(PadButton button);
    /// "Left", "Jump", ... (names in files and data).
    static std::string_view ControlName(Control c);
    static std::optional<Control> ControlFromName(std::string_view name);
    /// "Move left", "Jump", ... (for people).
    static std::string_view ControlTitle(Control c);

    /// {"Left": {"keys": ["Left", "A"], "pad": ["DpadLeft"]}, ...}
    nlohmann::json ToJson() const;
    /// Reads what ToJson writes. A control or list that is missing keeps its default;
    /// one that is bad keeps its default too and is described in `problems`.
    void FromJson(const nlohmann::json& j, std::vector<std::string>& problems);

    /// Changes with every change of a binding.
    std::uint64_t Revision() const { return revision_; }

private:
    static std::size_t Index(Control c) { return static_cast<std::size_t>(c); }
    template <class T>
    static void Place(std::vector<T>& list, std::size_t slot, T value);

    std::array<std::vector<Key>, kControls> keys_;
    std::array<std::vector<PadButton>, kControls> buttons_;
    InputDevice lastDevice_ = InputDevice::None;
    /// The keyboard or the pad, whichever played last.
    InputDevice keysDevice_ = InputDevice::Keyboard;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
