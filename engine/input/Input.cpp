/*
 * Keeps the state of keys, pad and pointer from the events fed to it, and translates between input
 * names and enum values. Down, Up and Hold events change the held state, which lasts across
 * frames, while press and release marks and the pointer list last until the next BeginFrame. A
 * listener, when set, hears of an event before the state changes. Named buttons, parsed by
 * ReadButtons, group several keys under one name that the Button queries look up.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonFile.h"

namespace engine {

namespace {
// The position of a name is the numeric value of its Key, as KeyFromName and KeyName cast between
// the two. A new key has to go in the same place in both lists.
constexpr std::string_view kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Enter", "Escape",
    "Tab", "Backspace", "Left", "Right", "Up", "Down", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

// Indexed by PadButton in the same way, but without a "None" entry: index 0 is a real button.
constexpr std::string_view kPadNames[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
                                          "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft",
                                          "DpadRight"};
static_assert(std::size(kPadNames) == static_cast<std::size_t>(PadButton::Count));

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters of `b` as `a` has. The
    // casts are needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

Input::Input() = default;

// Call this before feeding a frame's events; called after them, it would wipe their marks before
// they are seen. Held keys and buttons stay held.
void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    padPressed_.fill(false);
    pointerEvents_.clear();
}

void Input::KeyDown(Key k) {
    if (k == Key::None || k == Key::Count) return;
    if (listener_) listener_->KeyChanged(k, InputListener::Change::Down);
    // Only the change from up to down is a press, so repeated Down events of a held key mark
    // nothing new, though the listener hears each of them.
    if (!held_[Index(k)]) pressed_[Index(k)] = true;
    held_[Index(k)] = true;
}

void Input::KeyUp(Key k) {
    if (k == Key::None || k == Key::Count) return;
    if (listener_) listener_->KeyChanged(k, InputListener::Change::Up);
    // A key that was not held gives no release mark. The press mark is left alone, so a tap that
    // begins and ends within one frame still shows as pressed although the key is no longer held.
    if (held_[Index(k)]) released_[Index(k)] = true;
    held_[Index(k)] = false;
}

void Input::KeyHold(Key k) {
    if (k == Key::None || k == Key::Count) return;
    if (listener_) listener_->KeyChanged(k, InputListener::Change::Hold);
    // Marks the key as held without a press. A Down that follows is then no press either, while
    // the later Up does count as a release.
    held_[Index(k)] = true;
}

void Input::PadButtonDown(PadButton b) {
    // Count is one past the last button and would index outside the arrays.
    if (b == PadButton::Count) return;
    if (listener_) listener_->PadButtonChanged(b, InputListener::Change::Down);
    int i = static_cast<int>(b);
    if (!padHeld_[i]) padPressed_[i] = true;
    padHeld_[i] = true;
}

void Input::PadButtonUp(PadButton b) {
    if (b == PadButton::Count) return;
    if (listener_) listener_->PadButtonChanged(b, InputListener::Change::Up);
    padHeld_[static_cast<int>(b)] = false;
}

void Input::PadButtonHold(PadButton b) {
    if (b == PadButton::Count) return;
    if (listener_) listener_->PadButtonChanged(b, InputListener::Change::Hold);
    padHeld_[static_cast<int>(b)] = true;
}

void Input::SetPadStick(glm::vec2 stick) {
    // An unchanged position is dropped before the listener is told, so centring a stick already at
    // rest is silent.
    if (stick == padStick_) return;
    if (listener_) listener_->PadStickChanged(stick);
    padStick_ = stick;
}

void Input::Pointer(const PointerEvent& e) {
    // Told ahead of the merging below, so the listener receives the moves that the list drops.
    if (listener_) listener_->PointerArrived(e);
    // A fast mouse reports hundreds of moves a second; of a pointer's moves in a row
    // only where it got to matters.
    if (e.kind == PointerEvent::Kind::Move && !pointerEvents_.empty() &&
        pointerEvents_.back().kind == PointerEvent::Kind::Move && pointerEvents_.back().id == e.id) {
        // The whole event is replaced, not just its position. Moves from pointers 1, 1, 2, 1 leave
        // three entries, because the move of pointer 2 ends the first run.
        pointerEvents_.back() = e;
        return;
    }
    pointerEvents_.push_back(e);
}

void Input::SetPadConnected(bool connected) {
    // Set before the release, so a listener called during it already finds the pad marked as
    // disconnected.
    padConnected_ = connected;
    if (!connected) ReleasePad();
}

void Input::ReleaseAll() {
    // Goes through KeyUp instead of clearing the array, so that release marks are set and the
    // listener is told.
    for (int i = 0; i < kKeys; ++i)
        if (held_[i]) KeyUp(static_cast<Key>(i));
    ReleasePad();
}

// Also used when the pad is disconnected: without it, buttons down at that moment would stay held.
void Input::ReleasePad() {
    for (int i = 0; i < kPad; ++i)
        if (padHeld_[i]) PadButtonUp(static_cast<PadButton>(i));
    SetPadStick({0.0f, 0.0f});
}

std::string_view Input::PadButtonName(PadButton b) {
    const auto i = static_cast<std::size_t>(b);
    return i < std::size(kPadNames) ? kPadNames[i] : std::string_view();
}

const NamedButton* Input::FindButton(std::string_view name) const {
    // Exact comparison, so button names are case-sensitive although key names are not.
    for (const NamedButton& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

bool Input::ButtonHeld(std::string_view name) const {
    const NamedButton* button = FindButton(name);
    // One key is enough, and an unknown button name simply reads as not held.
    return button && std::any_of(button->keys.begin(), button->keys.end(), [this](Key k) { return ActionHeld(k); });
}

bool Input::ButtonPressed(std::string_view name) const {
    const NamedButton* button = FindButton(name);
    return button && std::any_of(button->keys.begin(), button->keys.end(), [this](Key k) { return ActionPressed(k); });
}

std::string Input::ReadButtons(const nlohmann::json& j, std::vector<NamedButton>& out) {
    if (!j.is_object()) return "\"buttons\": expected an object of button name to keys, got " + JsonFile::Brief(j);
    if (j.size() > kMaxButtons) return "\"buttons\": at most " + std::to_string(kMaxButtons) + " buttons";
    // Filled apart from `out`, which is replaced only once the whole object has been accepted.
    std::vector<NamedButton> buttons;
    for (const auto& [name, keys] : j.items()) {
        const std::string at = "\"buttons\": \"" + name + "\"";
        if (name.empty()) return "\"buttons\": a button needs a name";
        if (!keys.is_array() || keys.empty() || keys.size() > NamedButton::kMaxKeys)
            return at + ": expected a list of 1 to " + std::to_string(NamedButton::kMaxKeys) + " key names, got " +
                   JsonFile::Brief(keys);
        NamedButton button{name, {}};
        for (const auto& key : keys) {
            // A value that is not a text becomes Key::None, so it shares the error of an unknown
            // name. "None" itself is refused too.
            const Key k = key.is_string() ? KeyFromName(key.get<std::string>()) : Key::None;
            if (k == Key::None) return at + ": " + JsonFile::Brief(key) + " is not a key name";
            if (std::find(button.keys.begin(), button.keys.end(), k) != button.keys.end())
                return at + ": " + JsonFile::Brief(key) + " twice";
            button.keys.push_back(k);
        }
        buttons.push_back(std::move(button));
    }
    out = std::move(buttons);
    return {};
}

Key Input::KeyFromName(std::string_view name) {
    // Starts past "None"; that text and unknown names both end in Key::None, so callers cannot
    // tell them apart.
    for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsIgnoreCase(kKeyNames[i], name)) return static_cast<Key>(i);
    return Key::None;
}

std::string_view Input::KeyName(Key k) {
    auto i = static_cast<std::size_t>(k);
    // A value outside the table reads as "None", whereas PadButtonName gives an empty text for
    // one.
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// `out` is written only on a match.
bool Input::PadButtonFromName(std::string_view name, PadButton& out) {
    for (std::size_t i = 0; i < std::size(kPadNames); ++i)
        if (EqualsIgnoreCase(kPadNames[i], name)) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

}  // namespace engine
