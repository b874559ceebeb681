/*
 * Flips one on/off setting in the engine config and shows its state on a label. No copy of the
 * value is kept: the text is rebuilt from the config on each frame, so it also follows changes
 * made elsewhere.
 */
#include "game/settings/SettingToggle.h"

#include "engine/core/Log.h"

namespace game {

void SettingToggle::Describe(engine::TypeBuilder& t) {
    t.Field("setting", &SettingToggle::setting);
    t.Field("label", &SettingToggle::label);
    t.Field("onText", &SettingToggle::onText);
    t.Field("offText", &SettingToggle::offText);
    t.Operation("Toggle", &SettingToggle::Toggle);
}

void SettingToggle::OnCreated() {
    const std::optional<engine::Setting> s = Which();
    // A wrong setting is only logged, and the row stays in place.
    if ((!s || engine::EngineConfig::Info(*s).kind != engine::SettingInfo::Kind::Flag) && Svc().log)
        Svc().log->Error("SettingToggle " + Object().Name() + ": \"" + setting + "\" is not an on/off setting");
}

bool SettingToggle::Value() const {
    const engine::EngineConfig* config = Svc().config;
    const std::optional<engine::Setting> s = Which();
    // Reads as off when the config is missing or the name is unknown.
    return config && s && config->Flag(*s);
}

void SettingToggle::Toggle() {
    engine::EngineConfig* config = Svc().config;
    const std::optional<engine::Setting> s = Which();
    // The kind is checked again so that a numeric setting named by mistake is never written as a
    // flag.
    if (!config || !s || engine::EngineConfig::Info(*s).kind != engine::SettingInfo::Kind::Flag) return;
    config->SetFlag(*s, !config->Flag(*s));
    UpdateText();
}

void SettingToggle::UpdateText() {
    if (label) label->SetText(Value() ? onText : offText);
}

}  // namespace game
