#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiGraphic.h"

namespace game {

/// On the on-screen controls (prefab "TouchControls"): fades every picture below its
/// object out while the player uses a keyboard or gamepad, and back in at the next
/// touch or click. Faded buttons still take touches, so the first touch both shows
/// them and presses the one under the finger.
class TouchControlsVisibility : public engine::Behaviour {
public:
    /// Opacity of the faded controls, 0..1.
    float hiddenAlpha = 0.0f;

    static void Describe(engine::TypeBuilder& t);

    bool Hidden() const { return hidden_; }

    void OnFrame() override;
    void OnDisabled() override;

private:
    struct Faded {
        engine::Ref<engine::UiGraphic> graphic;
        float alpha;
    };
    void Hide();
    void Show();

    bool hidden_ = false;
    std::vector<Faded> faded_;
};

}  // namespace game
