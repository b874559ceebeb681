#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiGraphic.h"

namespace game {

/// On the on-screen controls (prefab "TouchControls"): the pictures below its object
/// show only while a finger on the screen was the player's latest input; from the
/// start, and while a keyboard, pad or mouse is in use, they are faded out so they
/// never cover the hero on the desktop. Faded buttons still take touches (not
/// clicks), so the first touch both shows them and presses the one under the finger.
class TouchControlsVisibility : public engine::Behaviour {
public:
    /// Opacity of the faded controls, 0..1.
    float hiddenAlpha = 0.0f;

    static void Describe(engine::TypeBuilder& t);

    bool Hidden() const { return hidden_; }

    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    /// Shows or fades the pictures as the latest input asks.
    void Follow();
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
