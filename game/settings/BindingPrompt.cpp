/*
 * Fills a label with a text in which control names in braces are replaced by the inputs bound to
 * them. Update asks the bindings which device to prompt for, picks the format for it, expands that
 * and writes the label. It polls on enabling and on each frame, so a rebinding needs no
 * notification.
 */
#include "game/settings/BindingPrompt.h"

#include "engine/app/EngineConfig.h"

namespace game {

void BindingPrompt::Describe(engine::TypeBuilder& t) {
    t.Field("format", &BindingPrompt::format);
    t.Field("padFormat", &BindingPrompt::padFormat);
    t.Field("touchFormat", &BindingPrompt::touchFormat);
    t.Field("label", &BindingPrompt::label);
}

// Scans once from left to right; inserted text is not scanned again. In "Press {Jump}!" open is 6,
// close is 11, the name has 4 characters and the scan resumes at 12. A "{" without a "}" ends the
// loop and the rest is copied as written.
std::string BindingPrompt::Expand(const std::string& format, const engine::Bindings& bindings,
                                  engine::InputDevice device) {
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t open = format.find('{', i);
        if (open == std::string::npos) break;
        const std::size_t close = format.find('}', open + 1);
        if (close == std::string::npos) break;
        out.append(format, i, open - i);
        const std::string name = format.substr(open + 1, close - open - 1);
        if (std::optional<engine::ControlId> c = bindings.Find(name))
            out += bindings.Describe(*c, device);
        else
            out.append(format, open, close - open + 1);
        i = close + 1;
    }
    out.append(format, i, std::string::npos);
    return out;
}

const std::string& BindingPrompt::FormatFor(engine::InputDevice device) const {
    if (device == engine::InputDevice::Gamepad && !padFormat.empty()) return padFormat;
    if (device == engine::InputDevice::Touch && !touchFormat.empty()) return touchFormat;
    return format;
}

void BindingPrompt::OnCreated() {
    if (!label) label.Reset(Object().Get<engine::UiText>());
}

void BindingPrompt::Update() {
    // Used when there is no config, so the prompt is still expanded; static, so it is not rebuilt
    // each frame.
    static const engine::Bindings defaults;
    const engine::EngineConfig* config = Svc().config;
    const engine::Bindings& bindings = config ? config->GetBindings() : defaults;
    const engine::InputDevice device = bindings.PromptDevice();
    if (label) label->SetText(Expand(FormatFor(device), bindings, device));
}

}  // namespace game
