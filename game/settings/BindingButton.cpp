/*
 * Lets the player rebind one key or pad button slot from a row of the settings panel. StartCapture
 * opens a wait, and from the next frame on OnFrame hands the input to Capture, which binds, clears
 * or cancels and then ends the wait through Finish. A refused input only writes a status and
 * leaves the wait open. OnFrame also rewrites the label from the shared bindings, so a change made
 * through another row shows here without a message between them.
 */
#include "game/settings/BindingButton.h"

#include "engine/app/EngineConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/SettingsPanel.h"

namespace game {

using engine::Key;
using engine::PadButton;

void BindingButton::Describe(engine::TypeBuilder& t) {
    t.Field("control", &BindingButton::control);
    t.Field("device", &BindingButton::device);
    t.Field("slot", &BindingButton::slot);
    t.Field("lastColumn", &BindingButton::lastColumn);
    t.Field("label", &BindingButton::label);
    t.Operation("StartCapture", &BindingButton::StartCapture);
    t.Operation("CancelCapture", &BindingButton::CancelCapture);
}

std::optional<engine::ControlId> BindingButton::Control() const {
    const engine::EngineConfig* config = Svc().config;
    return config ? config->GetBindings().Find(control) : std::nullopt;
}

// A wrong `control` or `device` is only logged. Without a known control the row neither updates
// its label nor starts a wait, and a device other than "gamepad" is handled as a keyboard.
void BindingButton::OnCreated() {
    if (!Control() && Svc().log)
        Svc().log->Error("BindingButton " + Object().Name() + ": unknown control \"" + control + "\"");
    if (device != "keyboard" && device != "gamepad" && Svc().log)
        Svc().log->Error("BindingButton " + Object().Name() + ": device \"" + device +
                         "\" is neither \"keyboard\" nor \"gamepad\"");
    // `slot` is later cast to std::size_t, where -1 would become a huge index, so a negative value
    // becomes the first slot.
    if (slot < 0) slot = 0;
    if (!label) label.Reset(Object().GetInChildren<engine::UiText>());
}

void BindingButton::StartCapture() {
    // The press that clicked the button (Enter, Space, the pad's A) arrives again
    // while waiting: it is the input being bound, not a second click.
    const std::optional<engine::ControlId> c = Control();
    // A second call during a wait must not move captureFrame_ or repeat the prompt. A found
    // control also means that `config` is set, which the title lookup below relies on.
    if (capturing_ || !IsLive() || !c) return;
    capturing_ = true;
    // OnFrame skips Capture while the frame is still this one, so the press that started the wait
    // is not bound by it.
    captureFrame_ = Frame();
    const std::string what(Svc().config->GetBindings().ControlTitle(*c));
    Status(Gamepad() ? "Press a pad button for " + what + " (Back cancels)"
                     : "Press a key for " + what + " (Esc cancels, Backspace clears)");
}

void BindingButton::CancelCapture() {
    if (!capturing_) return;
    Finish("");
}

// Drops the wait directly, not through Finish, so no status is written and endedFrame_ is not
// stamped.
void BindingButton::OnDisabled() { capturing_ = false; }

std::uint64_t BindingButton::Frame() const {
    const engine::Time* time = Svc().time;
    return time ? time->FrameCount() : 0;
}

// A wait that ends in frame 120 still answers true for the rest of frame 120 and false from 121
// on, so the key that ended it does not also act as "back". The test against 0 keeps a row that
// has never waited from matching when Frame() is 0 for want of a Time.
bool BindingButton::UsesBackKeys() const { return capturing_ || (endedFrame_ != 0 && endedFrame_ == Frame()); }

void BindingButton::Finish(const std::string& status) {
    capturing_ = false;
    endedFrame_ = Frame();
    Status(status);
}

void BindingButton::Status(const std::string& text) {
    if (SettingsPanel* panel = Object().GetInParent<SettingsPanel>()) panel->ShowStatus(text);
}

void BindingButton::OnFrame() {
    engine::EngineConfig* config = Svc().config;
    const engine::Input* in = Svc().input;
    const std::optional<engine::ControlId> c = Control();
    if (!config || !in || !c) return;
    engine::Bindings& bindings = config->GetBindings();
    if (capturing_ && Frame() != captureFrame_) Capture(*in, bindings, *c);
    if (capturing_) {
        // Arrows and the d-pad are inputs to bind here, not focus moves.
        if (engine::UiSystem* ui = Svc().ui) {
            // Focus is pulled back only when another control holds it; when nothing is focused,
            // none is forced on the player.
            if (auto* own = Object().Get<engine::Selectable>(); own && ui->Focused() && ui->Focused() != own)
                ui->SetFocus(own);
        }
    }
    if (label) label->SetText(capturing_ ? std::string("...") : SlotText(bindings, *c));
}

// Handles one frame of the wait. Cancel and clear are tested before the binding loops, which is
// why the pad's Back and the Backspace key cannot be assigned here: the loops would otherwise take
// them as inputs.
void BindingButton::Capture(const engine::Input& in, engine::Bindings& bindings, engine::ControlId c) {
    for (const engine::PointerEvent& e : in.PointerEvents())
        if (e.kind == engine::PointerEvent::Kind::Down) {
            Finish("");
            return;
        }
    const std::size_t at = static_cast<std::size_t>(slot);
    const std::string what(bindings.ControlTitle(c));
    if (Gamepad()) {
        if (in.PadPressed(PadButton::Back) || in.Pressed(Key::Escape)) {
            Finish("");
            return;
        }
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
            const auto button = static_cast<PadButton>(b);
            if (!in.PadPressed(button)) continue;
            engine::RebindResult r = bindings.BindButton(c, at, button);
            // Finish is not called, so the wait goes on next frame. Returning also keeps a second
            // button pressed in this frame from replacing the message.
            if (!r.applied) {
                Status(r.message);
                return;
            }
            Finish(r.message.empty() ? what + ": " + engine::Bindings::ButtonLabel(button) : r.message);
            return;
        }
        return;
    }
    // Esc cancels, except for a control that may take it (Pause, taking it back).
    if (in.Pressed(Key::Escape) && !bindings.KeyRefusal(c, Key::Escape).empty()) {
        // A refusal text means this control may not have Esc. When it is empty, the press falls
        // through to the key loop and is bound there.
        Finish("");
        return;
    }
    if (in.Pressed(Key::Backspace)) {
        bindings.ClearKey(c, at);
        Finish(what + ": key cleared");
        return;
    }
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        if (!in.Pressed(key)) continue;
        engine::RebindResult r = bindings.BindKey(c, at, key);
        if (!r.applied) {
            Status(r.message + "; press another key");
            return;
        }
        Finish(r.message.empty() ? what + ": " + engine::Bindings::KeyLabel(key) : r.message);
        return;
    }
}

std::string BindingButton::SlotText(const engine::Bindings& bindings, engine::ControlId c) const {
    const auto at = static_cast<std::size_t>(slot);
    // The last column names every input from its slot on, so a third default
    // (the pad's second shoulder for Dash) is shown by name, not as a count.
    std::vector<std::string> names;
    if (Gamepad()) {
        for (engine::PadButton b : bindings.Buttons(c)) names.push_back(engine::Bindings::ButtonLabel(b));
    } else {
        for (engine::Key k : bindings.Keys(c)) names.push_back(engine::Bindings::KeyLabel(k));
    }
    // A slot past the end of the list and a slot with an empty name both show as "-".
    if (at >= names.size() || names[at].empty()) return "-";
    std::string text = names[at];
    // With the names "X", "LB", "RB" and slot 1, the last column gives "LB, RB" and another column
    // "LB".
    if (lastColumn)
        for (std::size_t i = at + 1; i < names.size(); ++i) text += ", " + names[i];
    return text;
}

}  // namespace game
