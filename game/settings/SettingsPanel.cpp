/*
 * Runs the settings panel as a whole: its status line, the reset of the control bindings, and the
 * saving when it closes. Showing the panel clears the status line, and hiding it writes the
 * config, with a failed write passed on to the toast. The binding rows are looked up among the
 * children on each call, so none are kept here.
 */
#include "game/settings/SettingsPanel.h"

#include <vector>

#include "engine/app/EngineConfig.h"
#include "game/settings/BindingButton.h"
#include "game/settings/Toast.h"

namespace game {

void SettingsPanel::Describe(engine::TypeBuilder& t) {
    DescribeCommon(t);
    t.Field("statusText", &SettingsPanel::statusText);
    t.Operation("ResetControls", &SettingsPanel::ResetControls);
    t.Operation("SaveSettings", &SettingsPanel::SaveSettings);
}

void SettingsPanel::ResetControls() {
    engine::EngineConfig* config = Svc().config;
    if (!config) return;
    std::vector<BindingButton*> rows;
    Object().GetAllInChildren(rows);
    // Captures end before the defaults go in, so no row is still waiting for a key when the
    // bindings change under it.
    for (BindingButton* row : rows) row->CancelCapture();
    config->GetBindings().ResetToDefaults();
    ShowStatus("Controls reset to their defaults");
}

void SettingsPanel::SaveSettings() {
    engine::EngineConfig* config = Svc().config;
    if (!config || config->SaveIfChanged()) return;
    Toast::Report(Svc(), "Settings not saved: " + Toast::ShortReason(config->LastError()));
}

void SettingsPanel::ShowStatus(const std::string& text) {
    if (statusText) statusText->SetText(text);
}

bool SettingsPanel::HoldsBack() const {
    std::vector<BindingButton*> rows;
    Object().GetAllInChildren(rows);
    // One row using the back keys is enough to hold the panel.
    for (const BindingButton* row : rows)
        if (row->UsesBackKeys()) return true;
    return false;
}

void SettingsPanel::Shown() { ShowStatus(""); }

void SettingsPanel::Hidden() { SaveSettings(); }

}  // namespace game
