#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "game/settings/ModalPanel.h"

namespace game {

/// The controls screen (prefab "ControlsScreen"): a modal panel whose rows are
/// BindingPrompt labels, so it lists the current bindings of the device the player
/// used last; `deviceText` names that device ("Keyboard", "Gamepad", "Touch").
class ControlsScreen : public ModalPanel {
public:
    engine::Ref<engine::UiText> deviceText;

    static void Describe(engine::TypeBuilder& t);

    /// "Keyboard", "Gamepad" or "Touch" for the device used last.
    std::string DeviceName() const;

    void OnFrame() override;

protected:
    void Shown() override { UpdateDevice(); }

private:
    void UpdateDevice();
};

}  // namespace game
