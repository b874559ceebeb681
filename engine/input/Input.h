#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Keys the game knows by name. The platform maps its key codes onto these.
enum class Key : std::uint8_t {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Enter, Escape, Tab, Backspace, Left, Right, Up, Down, LeftShift, RightShift, LeftCtrl, RightCtrl,
    LeftAlt, RightAlt, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// Gamepad buttons in the layout of an Xbox pad (SDL_GameController's names).
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

/// A gameplay button the project names ("Fire" on Space and Enter): held or pressed
/// when any of its keys is.
struct NamedButton {
    static constexpr std::size_t kMaxKeys = 8;
    std::string name;
    std::vector<Key> keys;
};

/// A pointer (mouse or one finger) event in reference-view pixels (1280x720, the
/// platform maps the letterboxed window onto it), as the UI receives it.
struct PointerEvent {
    enum class Kind { Down, Up, Move };
    /// The mouse's id; every other id is a finger (scripted presses count as fingers).
    static constexpr std::int64_t kMouse = 0;
    Kind kind;
    std::int64_t id;
    glm::vec2 position;
    bool FromMouse() const { return id == kMouse; }
};

/// Hears the platform's input as it is written into an Input (a recorder). Called
/// before the change takes effect, once per call of the platform side.
class InputListener {
public:
    /// Down and Up as the platform reports them; Hold: held without a press (KeyHold).
    enum class Change { Down, Up, Hold };
    virtual ~InputListener() = default;
    virtual void KeyChanged(Key k, Change change) = 0;
    virtual void PadButtonChanged(PadButton b, Change change) = 0;
    /// The left stick moved (only real changes are reported).
    virtual void PadStickChanged(glm::vec2 stick) = 0;
    virtual void PointerArrived(const PointerEvent& e) = 0;
};

/// Keyboard, gamepad and pointer state for one frame. The platform writes it at
/// the start of the frame; behaviours read it. "Pressed" means went down this frame.
///
/// Two views of the same state. The plain queries (Held, Pressed, PadPressed,
/// PadStick, ...) are the menus' and the interface's: they always answer. The
/// gameplay queries (Action*, the named buttons) are what the game's own actions
/// read: while game actions are suspended (the world suspends them for every frame
/// that begins with the time scale at 0, a paused game) they report nothing held,
/// pressed or leaning, so a key pressed on a pause card never acts in the frozen game.
class Input {
public:
    Input();

    bool Held(Key k) const { return held_[Index(k)]; }
    bool Pressed(Key k) const { return pressed_[Index(k)]; }
    bool Released(Key k) const { return released_[Index(k)]; }

    /// Gameplay view of a key: as Held / Pressed, but nothing while actions are suspended.
    bool ActionHeld(Key k) const { return !suspended_ && Held(k); }
    bool ActionPressed(Key k) const { return !suspended_ && Pressed(k); }
    /// Gameplay view of a pad button.
    bool ActionPadHeld(PadButton b) const { return !suspended_ && PadHeld(b); }
    bool ActionPadPressed(PadButton b) const { return !suspended_ && PadPressed(b); }
    /// Gameplay view of the left stick: centred while actions are suspended.
    glm::vec2 ActionStick() const { return suspended_ ? glm::vec2(0.0f) : padStick_; }
    /// True while the gameplay queries report nothing.
    bool ActionsSuspended() const { return suspended_; }

    /// Named gameplay buttons (SetButtons): any of the button's keys, as the gameplay
    /// view sees it, so nothing while actions are suspended. A name no button has is
    /// never held. (The pad reaches the game through the on-screen controls'
    /// operations instead, so it is not counted twice.)
    bool ButtonHeld(std::string_view name) const;
    bool ButtonPressed(std::string_view name) const;
    /// The project's named buttons, replacing any before.
    void SetButtons(std::vector<NamedButton> buttons) { buttons_ = std::move(buttons); }
    const std::vector<NamedButton>& Buttons() const { return buttons_; }
    /// Reads named buttons: {"Fire": ["Space", "Enter"], ...} (at most kMaxButtons
    /// buttons of at most NamedButton::kMaxKeys keys). On an error `out` is untouched
    /// and the reason is returned; "" on success.
    static constexpr std::size_t kMaxButtons = 32;
    static std::string ReadButtons(const nlohmann::json& j, std::vector<NamedButton>& out);

    bool PadConnected() const { return padConnected_; }
    bool PadHeld(PadButton b) const { return padHeld_[static_cast<int>(b)]; }
    bool PadPressed(PadButton b) const { return padPressed_[static_cast<int>(b)]; }
    /// Left stick, each axis -1..1 after the dead zone.
    glm::vec2 PadStick() const { return padStick_; }

    /// Pointer events of this frame in arrival order (the UI consumes them); moves of
    /// one pointer in a row are kept as the last of them.
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }

    // ---- platform side ----
    /// Starts a frame: forgets last frame's edges and pointer events.
    void BeginFrame();
    void KeyDown(Key k);
    void KeyUp(Key k);
    /// Holds a key without a press this frame: it was down before (a replay's start).
    void KeyHold(Key k);
    void PadButtonDown(PadButton b);
    void PadButtonUp(PadButton b);
    /// Holds a pad button without a press this frame.
    void PadButtonHold(PadButton b);
    void SetPadStick(glm::vec2 stick);
    void SetPadConnected(bool connected);
    void Pointer(const PointerEvent& e);
    /// Releases everything held (focus lost).
    void ReleaseAll();
    /// Suspends or resumes the gameplay queries (the world sets it each frame).
    void SuspendActions(bool suspended) { suspended_ = suspended; }
    /// Reports every platform-side change to `listener` from now on (null: to nobody).
    /// The listener must outlive its use or be replaced first.
    void SetListener(InputListener* listener) { listener_ = listener; }

    static Key KeyFromName(std::string_view name);
    static std::string_view KeyName(Key k);
    static bool PadButtonFromName(std::string_view name, PadButton& out);
    static std::string_view PadButtonName(PadButton b);

private:
    static int Index(Key k) { return static_cast<int>(k); }
    void ReleasePad();
    const NamedButton* FindButton(std::string_view name) const;
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kPad = static_cast<int>(PadButton::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    std::array<bool, kPad> padHeld_{}, padPressed_{};
    glm::vec2 padStick_{0.0f};
    bool padConnected_ = false;
    bool suspended_ = false;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<NamedButton> buttons_;
    InputListener* listener_ = nullptr;
};

}  // namespace engine
