/*
 * Keeps, for each control of a ControlSet, a list of keys and a list of pad buttons, and answers
 * whether a control is held or pressed by looking those lists up in Input. The lists start from
 * the set's defaults and change through the bind and clear calls or through FromJson, with the
 * refusal checks guarding both binding and loading. Both list arrays run parallel to the control
 * set, so SetControls must size them before anything indexes them, and a revision counter rises
 * when they change. Separately, Observe follows which device was used last, and PromptDevice and
 * Describe turn that into the text of a prompt.
 */
#include "engine/scene/JsonFile.h"
#include "engine/app/Bindings.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

using Json = nlohmann::json;

namespace {

// File names of the pad buttons, in PadButton order (Input reads them back).
constexpr std::string_view kButtonNames[] = {"A",           "B",           "X",      "Y",        "Back",
                                             "Guide",       "Start",       "LeftStick", "RightStick",
                                             "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft",
                                             "DpadRight"};
// What the player sees, as opposed to the names above that go to the file. ButtonLabel indexes
// this by the button's value, so the order must match PadButton here too.
constexpr std::string_view kButtonLabels[] = {"A",  "B",  "X",  "Y",        "Back",     "Guide",     "Start", "LS",
                                              "RS", "LB", "RB", "D-pad \xE2\x86\x91", "D-pad \xE2\x86\x93",
                                              "D-pad \xE2\x86\x90", "D-pad \xE2\x86\x92"};
// These catch a button added without a name or label, but compare counts only: two swapped entries
// would still compile.
static_assert(std::size(kButtonNames) == static_cast<std::size_t>(PadButton::Count));
static_assert(std::size(kButtonLabels) == static_cast<std::size_t>(PadButton::Count));

// How far the stick must lean before it counts as the pad being used.
constexpr float kStickInUse = 0.5f;

ControlId ControlAt(std::size_t i) { return ControlSet::At(i); }

// One shared empty set stands in when there is none, so `controls_` is never null and the other
// methods need not test it.
const std::shared_ptr<const ControlSet>& NoControls() {
    static const std::shared_ptr<const ControlSet> none = std::make_shared<const ControlSet>();
    return none;
}

}  // namespace

Bindings::Bindings() : Bindings(NoControls()) {}

Bindings::Bindings(std::shared_ptr<const ControlSet> controls) { SetControls(std::move(controls)); }

// Replaces the set and drops every rebinding made under the old one, since the lists are indexed
// by position in the set. The lists must get their new size before ResetToDefaults, which loops
// over that size.
void Bindings::SetControls(std::shared_ptr<const ControlSet> controls) {
    controls_ = controls ? std::move(controls) : NoControls();
    keys_.assign(controls_->Count(), {});
    buttons_.assign(controls_->Count(), {});
    ResetToDefaults();
}

void Bindings::ResetToDefaults() {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        keys_[i] = controls_->Info(ControlAt(i)).keys;
        buttons_[i] = controls_->Info(ControlAt(i)).buttons;
    }
    ++revision_;
}

// The comparison minds the order of the inputs: the default keys in swapped slots count as
// changed.
bool Bindings::IsDefault() const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const ControlInfo& info = controls_->Info(ControlAt(i));
        if (keys_[i] != info.keys || buttons_[i] != info.buttons) return false;
    }
    return true;
}

// An unknown control gives a shared empty list rather than an error. The reference points into the
// live lists, so it shows later rebindings and must not be kept across SetControls.
const std::vector<Key>& Bindings::Keys(ControlId c) const {
    static const std::vector<Key> kNone;
    return Index(c) < keys_.size() ? keys_[Index(c)] : kNone;
}

const std::vector<PadButton>& Bindings::Buttons(ControlId c) const {
    static const std::vector<PadButton> kNone;
    return Index(c) < buttons_.size() ? buttons_[Index(c)] : kNone;
}

// The gate in front of Held and Pressed: while actions are suspended, only controls marked
// `whilePaused` respond, whatever is bound to them.
bool Bindings::Answers(ControlId c, const Input& in) const {
    return controls_->Has(c) && (!in.ActionsSuspended() || controls_->Info(c).whilePaused);
}

// Any single bound input is enough; keys are tried first, then buttons.
bool Bindings::Held(ControlId c, const Input& in) const {
    if (!Answers(c, in)) return false;
    for (Key k : Keys(c))
        if (in.Held(k)) return true;
    for (PadButton b : Buttons(c))
        if (in.PadHeld(b)) return true;
    return false;
}

// Each input is asked on its own, so a fresh press of a second key reports true even while the
// first is still held down.
bool Bindings::Pressed(ControlId c, const Input& in) const {
    if (!Answers(c, in)) return false;
    for (Key k : Keys(c))
        if (in.Pressed(k)) return true;
    for (PadButton b : Buttons(c))
        if (in.PadPressed(b)) return true;
    return false;
}

namespace {

// "<input> <why>; it cannot be bound", or which controls alone may take it.
std::string KeptText(const std::string& label, const KeptInput& kept, const ControlSet& controls) {
    if (kept.only.empty()) return label + " " + kept.why + "; it cannot be bound";
    std::string who;
    for (std::size_t i = 0; i < kept.only.size(); ++i) {
        // The last title is joined with " and ", the earlier ones with commas. For three titles, i
        // = 1 gives ", " and i = 2 gives " and ", making "Jump, Dash and Climb".
        if (i > 0) who += i + 1 == kept.only.size() ? " and " : ", ";
        who += controls.Info(kept.only[i]).title;
    }
    return label + " " + kept.why + "; only " + who + " can use it";
}

}  // namespace

// An empty string means the key may be bound; anything else is the reason to show. The fixed
// refusals come first and apply to every control, then the set's own kept keys, which may depend
// on the control asking.
std::string Bindings::KeyRefusal(ControlId c, Key key) const {
    if (!controls_->Has(c)) return "there is no such control";
    switch (key) {
        case Key::None:
        case Key::Count: return "that key cannot be bound";
        // The platform's own fullscreen switch.
        case Key::F11: return "F11 switches fullscreen; it cannot be bound";
        default: break;
    }
    const KeptInput* kept = controls_->KeptKey(c, key);
    return kept ? KeptText(KeyLabel(key), *kept, *controls_) : std::string();
}

// The counterpart of KeyRefusal for the pad, with the same meaning of an empty string.
std::string Bindings::ButtonRefusal(ControlId c, PadButton button) const {
    if (!controls_->Has(c)) return "there is no such control";
    switch (button) {
        case PadButton::Guide: return "the Guide button belongs to the system";
        case PadButton::Count: return "that button cannot be bound";
        default: break;
    }
    const KeptInput* kept = controls_->KeptButton(c, button);
    return kept ? KeptText(ButtonLabel(button), *kept, *controls_) : std::string();
}

// Puts `value` into `slot` without ever listing it twice. Erasing it first can shift the slots:
// placing B in slot 0 of {A, B} leaves {A}, and then B replaces A, giving {B}. A slot past the end
// appends, or overwrites the last entry once the list is full.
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

// Refusal is settled before any list is touched, so a refused call leaves the bindings and the
// revision as they were. An accepted key is taken from the other controls first, because one key
// may drive only one control.
RebindResult Bindings::BindKey(ControlId c, std::size_t slot, Key key) {
    RebindResult result;
    result.message = KeyRefusal(c, key);
    if (!result.message.empty()) return result;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (ControlAt(i) == c) continue;
        auto& other = keys_[i];
        if (std::find(other.begin(), other.end(), key) == other.end()) continue;
        other.erase(std::remove(other.begin(), other.end(), key), other.end());
        // With `applied` true the message is a notice about the move, not a refusal; callers must
        // look at `applied` to tell them apart.
        result.message = KeyLabel(key) + " moved here from " + std::string(ControlTitle(ControlAt(i)));
    }
    // The index is in range because KeyRefusal has already turned away controls the set does not
    // have.
    Place(keys_[Index(c)], slot, key);
    result.applied = true;
    ++revision_;
    return result;
}

RebindResult Bindings::BindButton(ControlId c, std::size_t slot, PadButton button) {
    RebindResult result;
    result.message = ButtonRefusal(c, button);
    if (!result.message.empty()) return result;
    // The size of `keys_` serves for `buttons_` as well, since SetControls gives both one entry
    // per control.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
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

// Later entries move up, so clearing slot 0 of {A, B} makes B slot 0. The control must belong to
// the current set, as it is used as an index directly. An empty slot changes nothing and leaves
// the revision alone.
void Bindings::ClearKey(ControlId c, std::size_t slot) {
    auto& list = keys_[Index(c)];
    if (slot >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
    ++revision_;
}

// Follows the same rules as ClearKey, on the button list.
void Bindings::ClearButton(ControlId c, std::size_t slot) {
    auto& list = buttons_[Index(c)];
    if (slot >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
    ++revision_;
}

// Picks at most one device per frame, in the order touch, pad, keyboard, mouse. A frame without
// any input keeps the previous choice.
void Bindings::Observe(const Input& in) {
    bool keyboard = false;
    for (int k = 1; k < static_cast<int>(Key::Count) && !keyboard; ++k) keyboard = in.Pressed(static_cast<Key>(k));
    // The length of the lean counts, not one axis: (0.3, 0.45) is about 0.54 and passes 0.5.
    // Unlike buttons, which count only when pressed, a stick held over counts in every frame and
    // so outranks key presses.
    bool pad = glm::length(in.PadStick()) > kStickInUse;
    for (int b = 0; b < static_cast<int>(PadButton::Count) && !pad; ++b) pad = in.PadPressed(static_cast<PadButton>(b));
    bool finger = false;
    bool mouse = false;
    for (const PointerEvent& e : in.PointerEvents()) {
        // Only a press counts, so merely moving the mouse does not change the device.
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

// Two values are kept: the device used last, and the keyboard or pad whose inputs prompts should
// name. A mouse click changes only the first, so a pad player who clicks still has pad prompts.
void Bindings::SetLastDevice(InputDevice device) {
    lastDevice_ = device;
    if (device == InputDevice::Keyboard || device == InputDevice::Gamepad) keysDevice_ = device;
    // Someone who put the screen down for the mouse has the keyboard at hand.
    if (device == InputDevice::Touch) keysDevice_ = InputDevice::Keyboard;
}

// After Gamepad then Mouse this gives Gamepad; after Touch then Mouse it gives Keyboard, because
// the touch reset `keysDevice_`.
InputDevice Bindings::PromptDevice() const {
    return lastDevice_ == InputDevice::Touch ? InputDevice::Touch : keysDevice_;
}

// Joins the labels of all bound inputs, as in "A / stick" for a control with one button that the
// stick also drives. None and Mouse fall through to the keys, having no bindings of their own.
std::string Bindings::Describe(ControlId c, InputDevice device) const {
    std::string out;
    auto add = [&out](const std::string& label) {
        if (!out.empty()) out += " / ";
        out += label;
    };
    switch (device) {
        case InputDevice::Touch: return "on-screen " + std::string(ControlTitle(c));
        case InputDevice::Gamepad:
            for (PadButton b : Buttons(c)) add(ButtonLabel(b));
            if (controls_->Has(c) && controls_->Info(c).stick) add("stick");
            break;
        case InputDevice::None:
        case InputDevice::Mouse:
        case InputDevice::Keyboard:
            for (Key k : Keys(c)) add(KeyLabel(k));
            break;
    }
    return out.empty() ? "unbound" : out;
}

// For display only. ToJson writes Input::KeyName instead, so a label can be reworded without
// affecting saved bindings.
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
    // The bounds check also covers PadButton::Count, which is one past the last label.
    return i < std::size(kButtonLabels) ? std::string(kButtonLabels[i]) : std::string("?");
}

// The view refers to text owned by the control set, so copy it if it must outlive a change of
// controls.
std::string_view Bindings::ControlName(ControlId c) const {
    return controls_->Has(c) ? std::string_view(controls_->Info(c).name) : std::string_view("?");
}

std::string_view Bindings::ControlTitle(ControlId c) const {
    return controls_->Has(c) ? std::string_view(controls_->Info(c).title) : std::string_view("?");
}

// Every control is written, even with empty lists. FromJson starts from the defaults, so a control
// left out would get its default inputs back instead of staying unbound.
Json Bindings::ToJson() const {
    Json out = Json::object();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        Json keys = Json::array();
        for (Key k : keys_[i]) keys.push_back(std::string(Input::KeyName(k)));
        Json pad = Json::array();
        for (PadButton b : buttons_[i]) pad.push_back(std::string(kButtonNames[static_cast<std::size_t>(b)]));
        out[controls_->Info(ControlAt(i)).name] = Json{{"keys", keys}, {"pad", pad}};
    }
    return out;
}

namespace {

// Reads one list of inputs; "" on success, else what is wrong with it.
template <class T, class Parse, class Refuse>
std::string ReadList(const Json& j, std::vector<T>& out, Parse parse, Refuse refuse) {
    // `out` is assigned only after the whole list has passed, so one bad entry leaves the
    // control's previous inputs in place. An empty list is valid and unbinds the control.
    if (!j.is_array()) return "expected a list of names";
    if (j.size() > Bindings::kMaxInputs) return "at most " + std::to_string(Bindings::kMaxInputs) + " entries";
    std::vector<T> list;
    for (const Json& e : j) {
        if (!e.is_string()) return "expected a name, got " + JsonFile::Brief(e);
        std::optional<T> value = parse(e.get<std::string>());
        if (!value) return "unknown name \"" + e.get<std::string>() + "\"";
        // The same refusal rules as for interactive binding apply, so an edited file cannot bind
        // what BindKey or BindButton would refuse.
        if (std::string why = refuse(*value); !why.empty()) return why;
        if (std::find(list.begin(), list.end(), *value) != list.end()) return "\"" + e.get<std::string>() + "\" twice";
        list.push_back(*value);
    }
    out = std::move(list);
    return {};
}

}  // namespace

// Loads over the defaults and carries on past bad entries, adding a line to `problems` for each.
// Controls the file does not mention keep their defaults.
void Bindings::FromJson(const Json& j, std::vector<std::string>& problems) {
    ResetToDefaults();
    if (!j.is_object()) {
        problems.push_back("bindings: expected an object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::optional<ControlId> control = Find(it.key());
        const std::string where = "bindings." + it.key();
        if (!control) {
            problems.push_back(where + ": unknown control");
            continue;
        }
        if (!it.value().is_object()) {
            problems.push_back(where + ": expected an object with \"keys\" and \"pad\"");
            continue;
        }
        const ControlId c = *control;
        const Json& entry = it.value();
        // Keys and pad are read independently: a faulty "keys" list is reported while a good "pad"
        // list beside it still takes effect.
        if (auto keys = entry.find("keys"); keys != entry.end()) {
            std::string why = ReadList<Key>(
                *keys, keys_[Index(c)],
                [](const std::string& name) -> std::optional<Key> {
                    Key k = Input::KeyFromName(name);
                    // Key::None is how an unknown name shows up here; turning it into nothing lets
                    // ReadList report the name.
                    return k == Key::None ? std::nullopt : std::optional<Key>(k);
                },
                [this, c](Key k) { return KeyRefusal(c, k); });
            if (!why.empty()) problems.push_back(where + ".keys: " + why);
        }
        if (auto pad = entry.find("pad"); pad != entry.end()) {
            std::string why = ReadList<PadButton>(
                *pad, buttons_[Index(c)],
                [](const std::string& name) -> std::optional<PadButton> {
                    PadButton b{};
                    return Input::PadButtonFromName(name, b) ? std::optional<PadButton>(b) : std::nullopt;
                },
                [this, c](PadButton b) { return ButtonRefusal(c, b); });
            if (!why.empty()) problems.push_back(where + ".pad: " + why);
        }
    }
    // An input listed under two controls drives the first of them only.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        for (std::size_t later = i + 1; later < keys_.size(); ++later) {
            // "First" means the order of the control set, not of the file. Defaults take part as
            // well: a key the file gives to a later control is lost again if an earlier control,
            // absent from the file, has it by default.
            const std::string& first = controls_->Info(ControlAt(i)).name;
            const std::string& second = controls_->Info(ControlAt(later)).name;
            for (Key k : keys_[i]) {
                auto& other = keys_[later];
                if (std::find(other.begin(), other.end(), k) == other.end()) continue;
                other.erase(std::remove(other.begin(), other.end(), k), other.end());
                problems.push_back("bindings: key " + std::string(Input::KeyName(k)) + " is bound to " +
                                   first + " and " + second + "; kept for " + first);
            }
            for (PadButton b : buttons_[i]) {
                auto& other = buttons_[later];
                if (std::find(other.begin(), other.end(), b) == other.end()) continue;
                other.erase(std::remove(other.begin(), other.end(), b), other.end());
                problems.push_back("bindings: pad button " + std::string(kButtonNames[static_cast<std::size_t>(b)]) +
                                   " is bound to " + first + " and " + second + "; kept for " + first);
            }
        }
    // Counts the changes made since ResetToDefaults raised the revision. The early return above
    // needs no second step, as nothing changed after the reset.
    ++revision_;
}

}  // namespace engine
