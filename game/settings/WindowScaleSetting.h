#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// The window-scale row of the settings panel: Next (bind the Button's click to it)
/// steps the windowed size through whole multiples of 640×360 (1× up to the largest
/// that fits on the window's display, at most kMaxScale×, then back to 1×), which
/// keeps the pixel art sharp; `label` shows "2×" or, for a size the player dragged,
/// that size.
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
    /// The largest scale offered: the largest that fits the display's window limit
    /// (EngineConfig::SetWindowLimit; kMaxScale while it is unknown), at least 1.
    int LargestScale() const;

    void OnEnabled() override { UpdateText(); }
    void OnFrame() override { UpdateText(); }

private:
    void UpdateText();
};

}  // namespace game
