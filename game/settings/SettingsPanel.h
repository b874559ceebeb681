#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "game/settings/ModalPanel.h"

namespace game {

/// The desktop settings panel (prefab "SettingsPanel"): volumes, display, screen
/// shake, the assist game speed, pausing on focus loss and the control bindings,
/// all kept in the engine's config file. Its rows are SettingSlider, SettingToggle,
/// WindowScaleSetting and BindingButton behaviours below it; changes apply at once
/// and are saved when the panel closes. A save that fails is shown by the Toast.
class SettingsPanel : public ModalPanel {
public:
    /// One line for prompts and refusals of the rebinding rows.
    engine::Ref<engine::UiText> statusText;

    static void Describe(engine::TypeBuilder& t);

    /// Puts every control back to its default keys and buttons.
    void ResetControls();
    /// Writes the settings now if anything changed; a failure is shown by the Toast.
    void SaveSettings();
    void ShowStatus(const std::string& text);

protected:
    bool HoldsBack() const override;
    void Shown() override;
    void Hidden() override;
};

}  // namespace game
