#include "engine/scene/JsonFile.h"
#include "engine/app/Bindings.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

using Json = nlohmann::json;

namespace {

struct ControlText {
    std::string_view name;
    std::string_view title;
};
constexpr ControlText kControlTexts[] = {
    {"Left", "Move left"}, {"Right", "Move right"}, {"Jump", "Jump"},
    {"Dash", "Dash"},      {"Attack", "Attack"},   {"Pause", "Pause"},
};
static_assert(std::size(kControlTexts) == Bindings::kControls);

// File names of the pad buttons, in PadButton order (Input reads them back).
constexpr std::string_view kButtonNames[] = {"A",           "B",           "X",      "Y",        "Back",
                                             "Guide",       "Start",       "LeftStick", "RightStick",
                                             "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft",
                                             "DpadRight"};
constexpr std::string_view kButtonLabels[] = {"A",  "B",  "X",  "Y",        "Back",     "Guide",     "Start", "LS",
                                              "RS", "LB", "RB", "D-pad \xE2\x86\x91", "D-pad \xE2\x86\x93",
                                              "D-pad \xE2\x86\x90", "D-pad \xE2\x86\x92"};
static_assert(std::size(kButtonNames) == static_cast<std::size_t>(PadButton::Count));
static_assert(std::size(kButtonLabels) == static_cast<std::size_t>(PadButton::Count));

struct DefaultBinding {
    std::vector<Key> keys;
    std::vector<PadButton> buttons;
};

const std::array<DefaultBinding, Bindings::kControls>& Defaults() {
    static const std::array<DefaultBinding, Bindings::kControls> defaults = {{
        {{Key::Left, Key::A}, {PadButton::DpadLeft}},
        {{Key::Right, Key::D}, {PadButton::DpadRight}},
        {{Key::J}, {PadButton::A}},
        {{Key::K}, {PadButton::B, PadButton::LeftShoulder, PadButton::RightShoulder}},
        {{Key::L}, {PadButton::X}},
        {{Key::Escape, Key::P}, {PadButton::Start}},
    }};
    return defaults;
}

// How far the stick must lean before it counts as the pad being used.
constexpr float kStickInUse = 0.5f;

Control ControlAt(std::size_t i) { return static_cast<Control>(i); }

}  // namespace

Bindings::Bindings() { ResetToDefaults(); }

void Bindings::ResetToDefaults() {
    for (std::size_t i = 0; i < kControls; ++i) {
        keys_[i] = Defaults()[i].keys;
        buttons_[i] = Defaults()[i].buttons;
    }
    ++revision_;
}

bool Bindings::IsDefault() const {
    for (std::size_t i = 0; i < kControls; ++i)
        if (keys_[i] != Defaults()[i].keys || buttons_[i] != Defaults()[i].buttons) return false;
    return true;
}

bool Bindings::Held(Control c, const Input& in) const {
    if (c != Control::Pause && in.ActionsSuspended()) return false;
    for (Key k : Keys(c))
        if (in.Held(k)) return true;
    for (PadButton b : Buttons(c))
        if (in.PadHeld(b)) return true;
    return false;
}

bool Bindings::Pressed(Control c, const Input& in) const {
    if (c != Control::Pause && in.ActionsSuspended()) return false;
    for (Key k : Keys(c))
        if (in.Pressed(k)) return true;
    for (PadButton b : Buttons(c))
        if (in.PadPressed(b)) return true;
    return false;
}

std::string Bindings::KeyRefusal(Control c, Key key) {
    switch (key) {
        case Key::None:
        case Key::Count: return "that key cannot be bound";
        case Key::Q: return "Q always attacks; it cannot be bound";
        case Key::F: return "F always dashes; it cannot be bound";
        case Key::Space:
        case Key::W:
        case Key::Up: return KeyLabel(key) + " always jumps; it cannot be bound";
        case Key::F11: return "F11 switches fullscreen; it cannot be bound";
        case Key::Escape:
            return c == Control::Pause ? std::string() : "Esc is kept for going back; only Pause can use it";
        default: return {};
    }
}

std::string Bindings::ButtonRefusal(Control, PadButton button) {
    switch (button) {
        case PadButton::Guide: return "the Guide button belongs to the system";
        case PadButton::Back: return "Back cancels a rebinding; it cannot be bound";
        case PadButton::Count: return "that button cannot be bound";
        default: return {};
    }
}

template <class T>
void Bindings::Place(std::vector<T>& list, std::size_t slot, T value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
    if (slot < list.size())
        list[slot] = value;
    else if (list.size() < kMaxInputs)
        list.push_back(value);
    else
        list.back() = value;
}

RebindResult Bindings::BindKey(Control c, std::size_t slot, Key key) {
    RebindResult result;
    result.message = KeyRefusal(c, key);
    if (!result.message.empty()) return result;
    for (std::size_t i = 0; i < kControls; ++i) {
        if (ControlAt(i) == c) continue;
        auto& other = keys_[i];
        if (std::find(other.begin(), other.end(), key) == other.end()) continue;
        other.erase(std::remove(other.begin(), other.end(), key), other.end());
        result.message = KeyLabel(key) + " moved here from " + std::string(ControlTitle(ControlAt(i)));
    }
    Place(keys_[Index(c)], slot, key);
    result.applied = true;
    ++revision_;
    return result;
}

RebindResult Bindings::BindButton(Control c, std::size_t slot, PadButton button) {
    RebindResult result;
    result.message = ButtonRefusal(c, button);
    if (!result.message.empty()) return result;
    for (std::size_t i = 0; i < kControls; ++i) {
        if (ControlAt(i) == c) continue;
        auto& other = buttons_[i];
        if (std::find(other.begin(), other.end(), button) == other.end()) continue;
        other.erase(std::remove(other.begin(), other.end(), button), other.end());
        result.message = ButtonLabel(button) + " moved here from " + std::string(ControlTitle(ControlAt(i)));
    }
    Place(buttons_[Index(c)], slot, button);
    result.applied = true;
    ++revision_;
    return result;
}

void Bindings::ClearKey(Control c, std::size_t slot) {
    auto& list = keys_[Index(c)];
    if (slot >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
    ++revision_;
}

void Bindings::ClearButton(Control c, std::size_t slot) {
    auto& list = buttons_[Index(c)];
    if (slot >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
    ++revision_;
}

void Bindings::Observe(const Input& in) {
    bool keyboard = false;
    for (int k = 1; k < static_cast<int>(Key::Count) && !keyboard; ++k) keyboard = in.Pressed(static_cast<Key>(k));
    bool pad = glm::length(in.PadStick()) > kStickInUse;
    for (int b = 0; b < static_cast<int>(PadButton::Count) && !pad; ++b) pad = in.PadPressed(static_cast<PadButton>(b));
    bool finger = false;
    bool mouse = false;
    for (const PointerEvent& e : in.PointerEvents()) {
        if (e.kind != PointerEvent::Kind::Down) continue;
        (e.FromMouse() ? mouse : finger) = true;
    }
    // A touch brings the on-screen buttons back even in a frame that also had keys.
    if (finger)
        SetLastDevice(InputDevice::Touch);
    else if (pad)
        SetLastDevice(InputDevice::Gamepad);
    else if (keyboard)
        SetLastDevice(InputDevice::Keyboard);
    else if (mouse)
        SetLastDevice(InputDevice::Mouse);
}

void Bindings::SetLastDevice(InputDevice device) {
    lastDevice_ = device;
    if (device == InputDevice::Keyboard || device == InputDevice::Gamepad) keysDevice_ = device;
    // Someone who put the screen down for the mouse has the keyboard at hand.
    if (device == InputDevice::Touch) keysDevice_ = InputDevice::Keyboard;
}

InputDevice Bindings::PromptDevice() const {
    return lastDevice_ == InputDevice::Touch ? InputDevice::Touch : keysDevice_;
}

std::string Bindings::Describe(Control c, InputDevice device) const {
    std::string out;
    auto add = [&out](const std::string& label) {
        if (!out.empty()) out += " / ";
        out += label;
    };
    switch (device) {
        case InputDevice::Touch: return "on-screen " + std::string(ControlTitle(c));
        case InputDevice::Gamepad:
            for (PadButton b : Buttons(c)) add(ButtonLabel(b));
            if (c == Control::Left || c == Control::Right) add("stick");
            break;
        case InputDevice::None:
        case InputDevice::Mouse:
        case InputDevice::Keyboard:
            for (Key k : Keys(c)) add(KeyLabel(k));
            break;
    }
    return out.empty() ? "unbound" : out;
}

std::string Bindings::KeyLabel(Key key) {
    switch (key) {
        case Key::Left: return "\xE2\x86\x90";
        case Key::Right: return "\xE2\x86\x92";
        case Key::Up: return "\xE2\x86\x91";
        case Key::Down: return "\xE2\x86\x93";
        case Key::Escape: return "Esc";
        case Key::LeftShift: return "Left Shift";
        case Key::RightShift: return "Right Shift";
        case Key::LeftCtrl: return "Left Ctrl";
        case Key::RightCtrl: return "Right Ctrl";
        case Key::LeftAlt: return "Left Alt";
        case Key::RightAlt: return "Right Alt";
        default: return std::string(Input::KeyName(key));
    }
}

std::string Bindings::ButtonLabel(PadButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < std::size(kButtonLabels) ? std::string(kButtonLabels[i]) : std::string("?");
}

std::string_view Bindings::ControlName(Control c) {
    const auto i = static_cast<std::size_t>(c);
    return i < kControls ? kControlTexts[i].name : std::string_view("?");
}

std::string_view Bindings::ControlTitle(Control c) {
    const auto i = static_cast<std::size_t>(c);
    return i < kControls ? kControlTexts[i].title : std::string_view("?");
}

std::optional<Control> Bindings::ControlFromName(std::string_view name) {
    for (std::size_t i = 0; i < kControls; ++i)
        if (kControlTexts[i].name == name) return ControlAt(i);
    return std::nullopt;
}

Json Bindings::ToJson() const {
    Json out = Json::object();
    for (std::size_t i = 0; i < kControls; ++i) {
        Json keys = Json::array();
        for (Key k : keys_[i]) keys.push_back(std::string(Input::KeyName(k)));
        Json pad = Json::array();
        for (PadButton b : buttons_[i]) pad.push_back(std::string(kButtonNames[static_cast<std::size_t>(b)]));
        out[std::string(kControlTexts[i].name)] = Json{{"keys", keys}, {"pad", pad}};
    }
    return out;
}

namespace {

// Reads one list of inputs; "" on success, else what is wrong with it.
template <class T, class Parse, class Refuse>
std::string ReadList(const Json& j, std::vector<T>& out, Parse parse, Refuse refuse) {
    if (!j.is_array()) return "expected a list of names";
    if (j.size() > Bindings::kMaxInputs) return "at most " + std::to_string(Bindings::kMaxInputs) + " entries";
    std::vector<T> list;
    for (const Json& e : j) {
        if (!e.is_string()) return "expected a name, got " + JsonFile::Brief(e);
        std::optional<T> value = parse(e.get<std::string>());
        if (!value) return "unknown name \"" + e.get<std::string>() + "\"";
        if (std::string why = refuse(*value); !why.empty()) return why;
        if (std::find(list.begin(), list.end(), *value) != list.end()) return "\"" + e.get<std::string>() + "\" twice";
        list.push_back(*value);
    }
    out = std::move(list);
    return {};
}

}  // namespace

void Bindings::FromJson(const Json& j, std::vector<std::string>& problems) {
    ResetToDefaults();
    if (!j.is_object()) {
        problems.push_back("bindings: expected an object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::optional<Control> control = ControlFromName(it.key());
        const std::string where = "bindings." + it.key();
        if (!control) {
            problems.push_back(where + ": unknown control");
            continue;
        }
        if (!it.value().is_object()) {
            problems.push_back(where + ": expected an object with \"keys\" and \"pad\"");
            continue;
        }
        const Control c = *control;
        const Json& entry = it.value();
        if (auto keys = entry.find("keys"); keys != entry.end()) {
            std::string why = ReadList<Key>(
                *keys, keys_[Index(c)],
                [](const std::string& name) -> std::optional<Key> {
                    Key k = Input::KeyFromName(name);
                    return k == Key::None ? std::nullopt : std::optional<Key>(k);
                },
                [c](Key k) { return KeyRefusal(c, k); });
            if (!why.empty()) problems.push_back(where + ".keys: " + why);
        }
        if (auto pad = entry.find("pad"); pad != entry.end()) {
            std::string why = ReadList<PadButton>(
                *pad, buttons_[Index(c)],
                [](const std::string& name) -> std::optional<PadButton> {
                    PadButton b{};
                    return Input::PadButtonFromName(name, b) ? std::optional<PadButton>(b) : std::nullopt;
                },
                [c](PadButton b) { return ButtonRefusal(c, b); });
            if (!why.empty()) problems.push_back(where + ".pad: " + why);
        }
    }
    // An input listed under two controls drives the first of them only.
    for (std::size_t i = 0; i < kControls; ++i)
        for (std::size_t later = i + 1; later < kControls; ++later) {
            for (Key k : keys_[i]) {
                auto& other = keys_[later];
                if (std::find(other.begin(), other.end(), k) == other.end()) continue;
                other.erase(std::remove(other.begin(), other.end(), k), other.end());
                problems.push_back("bindings: key " + std::string(Input::KeyName(k)) + " is bound to " +
                                   std::string(kControlTexts[i].name) + " and " +
                                   std::string(kControlTexts[later].name) + "; kept for " +
                                   std::string(kControlTexts[i].name));
            }
            for (PadButton b : buttons_[i]) {
                auto& other = buttons_[later];
                if (std::find(other.begin(), other.end(), b) == other.end()) continue;
                other.erase(std::remove(other.begin(), other.end(), b), other.end());
                problems.push_back("bindings: pad button " + std::string(kButtonNames[static_cast<std::size_t>(b)]) +
                                   " is bound to " + std::string(kControlTexts[i].name) + " and " +
                                   std::string(kControlTexts[later].name) + "; kept for " +
                                   std::string(kControlTexts[i].name));
            }
        }
    ++revision_;
}

}  // namespace engine
