#pragma once

#include <string>

#include "engine/app/Bindings.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// A label that names the player's current bindings on the device used last:
/// "{Jump}" in `format` becomes "J" after a key press, "A" after a pad button,
/// "on-screen Jump" after a touch (any control name works: Left, Right, Jump, Dash,
/// Attack, Pause). It follows rebinding and device changes every frame.
class BindingPrompt : public engine::Behaviour {
public:
    std::string format = "{Jump}";
    /// Used instead of `format` after a pad button or a touch, when not empty (for
    /// prompts whose words differ by device, not only the names of the inputs).
    std::string padFormat;
    std::string touchFormat;
    /// The label written; when empty, the one on this object.
    engine::Ref<engine::UiText> label;

    static void Describe(engine::TypeBuilder& t);

    /// `format` with every "{Control}" replaced; an unknown name stays as written.
    static std::string Expand(const std::string& format, const engine::Bindings& bindings,
                              engine::InputDevice device);
    /// The format for `device`: its own one when set, else `format`.
    const std::string& FormatFor(engine::InputDevice device) const;

    void OnCreated() override;
    void OnEnabled() override { Update(); }
    void OnFrame() override { Update(); }

private:
    void Update();
};

}  // namespace game
