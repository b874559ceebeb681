/*
 * Links a slider to one numeric setting in both directions. User moves arrive through SetFraction
 * and are written to the config; OnFrame compares the slider with the config and SyncSlider moves
 * it when they drift apart. The flag syncing_ keeps the second direction from feeding back into
 * the first.
 */
#include "game/settings/SettingSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace game {

namespace {
// The slider moves in whole percent of the setting's range.
constexpr double kSteps = 100.0;
}  // namespace

void SettingSlider::Describe(engine::TypeBuilder& t) {
    t.Field("setting", &SettingSlider::setting);
    t.Field("slider", &SettingSlider::slider);
    t.Field("valueText", &SettingSlider::valueText);
    t.Field("maximumText", &SettingSlider::maximumText);
    t.Operation("SetFraction", &SettingSlider::SetFraction);
}

void SettingSlider::OnCreated() {
    const std::optional<engine::Setting> s = Which();
    if ((!s || engine::EngineConfig::Info(*s).kind != engine::SettingInfo::Kind::Number) && Svc().log)
        Svc().log->Error("SettingSlider " + Object().Name() + ": \"" + setting + "\" is not a numeric setting");
    if (!slider) slider.Reset(Object().Get<engine::Slider>());
}

float SettingSlider::Fraction() const {
    const engine::EngineConfig* config = Svc().config;
    const std::optional<engine::Setting> s = Which();
    if (!config || !s) return 0.0f;
    const engine::SettingInfo& info = engine::EngineConfig::Info(*s);
    const double span = info.maximum - info.minimum;
    // With a range of 0.5 to 1.0, a value of 0.8 gives 0.3 / 0.5 = 0.6; an empty range gives 0
    // instead of dividing by zero.
    return span > 0.0 ? static_cast<float>((config->Get(*s) - info.minimum) / span) : 0.0f;
}

void SettingSlider::SetFraction(float fraction) {
    engine::EngineConfig* config = Svc().config;
    const std::optional<engine::Setting> s = Which();
    // NaN is rejected here because std::clamp would let it through to the config.
    if (syncing_ || !config || !s || std::isnan(fraction)) return;
    const engine::SettingInfo& info = engine::EngineConfig::Info(*s);
    // A fraction of 0.437 rounds to step 44, so a range of 0.5 to 1.0 stores 0.5 + 0.44 * 0.5 =
    // 0.72.
    const double step = std::round(std::clamp(static_cast<double>(fraction), 0.0, 1.0) * kSteps) / kSteps;
    config->Set(*s, info.minimum + step * (info.maximum - info.minimum));
    UpdateText();
}

void SettingSlider::OnEnabled() { SyncSlider(); }

void SettingSlider::OnFrame() {
    // The value may change elsewhere (a reset, another row).
    if (slider && std::fabs(slider->Value() - Fraction()) > 0.5f / kSteps) SyncSlider();
    UpdateText();
}

void SettingSlider::SyncSlider() {
    if (slider) {
        // If SetValue reports the change back to SetFraction, the call is ignored and the setting
        // is not rounded and rewritten.
        syncing_ = true;
        slider->SetValue(Fraction());
        syncing_ = false;
    }
    UpdateText();
}

void SettingSlider::UpdateText() {
    const engine::EngineConfig* config = Svc().config;
    const std::optional<engine::Setting> s = Which();
    if (!valueText || !config || !s) return;
    const double value = config->Get(*s);
    if (!maximumText.empty() && value >= engine::EngineConfig::Info(*s).maximum) {
        valueText->SetText(maximumText);
        return;
    }
    // This is the value itself times 100, not its share of the range: 0.72 shows "72 %". Rounding
    // matters, as 0.29 * 100 falls just below 29.
    valueText->SetText(std::to_string(static_cast<int>(std::lround(value * 100.0))) + " %");
}

}  // namespace game
