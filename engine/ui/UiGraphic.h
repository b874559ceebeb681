#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class Renderer;
class UiSystem;

/// What a UI element draws with: the target, the renderer's helpers and its rect.
struct UiDrawContext {
    SDL_Renderer* target = nullptr;
    Renderer* renderer = nullptr;
    UiSystem* ui = nullptr;
    /// The element's rect in view pixels (y down).
    SDL_FRect rect{0.0f, 0.0f, 0.0f, 0.0f};
    /// View pixels per reference pixel.
    glm::vec2 scale{1.0f};
};

/// A UI element that draws something inside its object's UiRect (images, labels).
/// Its colour is multiplied by a tint that a button sets for its states.
class UiGraphic : public Behaviour {
public:
    Color color = Color::White();
    /// Catches pointer events (and so hides what lies under it from them).
    bool raycastTarget = true;

    virtual void Draw(const UiDrawContext& context) = 0;

    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& Tint() const { return tint_; }
    /// Colour × tint, channel by channel.
    Color DrawColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }

private:
    Color tint_ = Color::White();
};

}  // namespace engine
