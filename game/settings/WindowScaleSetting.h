#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// The window-scale row of the settings panel: Next (bind the Button's click to it)
/// steps the windowed size through whole multiples of 640×360 (1× to kMaxScale×,
/// then back to 1×), which keeps the pixel art sharp; `label` shows "2×" or, for a
/// size the player dragged, that size. The platform fits the window on the screen.
class WindowScaleSetting : public engine::Behaviour {
public:
    static constexpr int kBaseWidth = 640;
    static constexpr int kBaseHeight = 360;
    static constexpr int kMaxScale = 4;

    engine::Ref<engine::UiText> label;

    static void Describe(engine::TypeBuilder& t);

    void Next();
    /// The whole multiple of 640×360 the window has, or 0 for another size.
    int Scale() const;

    void OnEnabled() override { UpdateText(); }
    void OnFrame() override { UpdateText(); }

private:
    void UpdateText();
};

}  // namespace game
