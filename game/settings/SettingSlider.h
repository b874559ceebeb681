#pragma once

#include <string>

#include "engine/app/EngineConfig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiText.h"

namespace game {

/// A slider row of the settings panel for one numeric engine setting
/// ("masterVolume", "musicVolume", "effectsVolume", "shakeStrength", "gameSpeed",
/// "stickDeadZone"): the slider's 0..1 spans the setting's range in steps of 1 %,
/// and `valueText` shows the value in percent. Bind the slider's value changes to
/// SetFraction. Changes apply at once (volumes from the next frame).
class SettingSlider : public engine::Behaviour {
public:
    std::string setting = "masterVolume";
    /// The slider; when empty, the one on this object.
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::UiText> valueText;
    /// Shown instead of the percentage at the top of the range ("Off" for the assist speed).
    std::string maximumText;

    static void Describe(engine::TypeBuilder& t);

    /// The slider moved to `fraction` (0..1).
    void SetFraction(float fraction);
    /// The setting as a share of its range, 0..1.
    float Fraction() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    std::optional<engine::Setting> Which() const { return engine::EngineConfig::FromKey(setting); }
    void SyncSlider();
    void UpdateText();

    bool syncing_ = false;
};

}  // namespace game
