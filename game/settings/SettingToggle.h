#pragma once

#include <string>

#include "engine/app/EngineConfig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// An on/off row of the settings panel for one engine flag ("fullscreen",
/// "pauseOnFocusLoss"): bind its Button's click to Toggle; `label` shows `onText` or
/// `offText` and follows changes made elsewhere (F11).
class SettingToggle : public engine::Behaviour {
public:
    std::string setting = "fullscreen";
    engine::Ref<engine::UiText> label;
    std::string onText = "On";
    std::string offText = "Off";

    static void Describe(engine::TypeBuilder& t);

    void Toggle();
    bool Value() const;

    void OnCreated() override;
    void OnEnabled() override { UpdateText(); }
    void OnFrame() override { UpdateText(); }

private:
    std::optional<engine::Setting> Which() const { return engine::EngineConfig::FromKey(setting); }
    void UpdateText();
};

}  // namespace game
