#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Drawable;
}

namespace game {

/// Scrolls its drawing component's repeating texture without end (clouds, water):
/// the main texture's offset follows the scaled game time, so it stands still while
/// the game is paused and objects with the same settings scroll in step.
class LoopingTexture : public engine::Behaviour {
public:
    /// Horizontal scroll, texture widths per scaled second.
    float scrollSpeed = 0.5f;
    /// Vertical scroll, texture heights per scaled second.
    float downSpeed = 0.0f;
    /// Start at a random horizontal offset in [-1, 1].
    bool randomizeAtStart = false;
    /// The offset at time 0, texture sizes.
    glm::vec2 origOffset{0.0f, 0.0f};
    /// Its own drawing component, taken when created.
    engine::Ref<engine::Drawable> rend;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    void OnFrame() override;
};

}  // namespace game
