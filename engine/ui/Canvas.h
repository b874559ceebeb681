#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// The root of a UI: its descendants with a UiRect are laid out, drawn over the
/// world and receive pointer events while the canvas object is active.
///
/// Elements are sized in reference pixels (`referenceResolution`, 1280×720 by
/// default); the canvas scales them to the 1280×720 view, blending the width and
/// height ratios by `matchWidthOrHeight` (0 = follow the width, 1 = the height) as a
/// geometric mean, and covers the whole view. Canvases draw in `sortOrder` (higher
/// on top; equal ones in creation order), elements in hierarchy order (later
/// siblings on top).
///
/// The canvas lies over the camera's view in the world: the UI places the canvas
/// object each layout at the view's centre (unrotated, unscaled) and its elements'
/// transforms at the world points they cover on screen, so a coin image can fly
/// from a coin to a HUD counter. The canvas object's transform is therefore the
/// UI's to set.
class Canvas : public Behaviour {
public:
    static void Describe(TypeBuilder& t);

    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    void OnEnabled() override;
    void OnDisabled() override;

    /// View pixels per reference pixel.
    float ViewScale() const { return scale_; }
    /// World units per reference pixel.
    float UnitsPerPixel() const { return worldPerPixel_; }
    /// The canvas's rect in its own space (centred on the canvas origin), reference pixels.
    UiBox Box() const { return {-size_ * 0.5f, size_ * 0.5f}; }
    /// A world point (world units) → view pixels (y down), through this canvas.
    glm::vec2 WorldToView(const glm::vec3& world) const;
    /// View pixels → a world point on the canvas plane.
    glm::vec3 ViewToWorld(const glm::vec2& view) const;

    // Engine use (UiSystem): lays the canvas over the view. `viewSize` in view
    // pixels, `viewCentre` the world point at the view's centre, `pixelsPerUnit`
    // view pixels per world unit.
    void Place(const glm::vec2& viewSize, const glm::vec2& viewCentre, float pixelsPerUnit);

private:
    float scale_ = 1.0f;
    glm::vec2 size_{1280.0f, 720.0f};
    glm::vec2 viewSize_{1280.0f, 720.0f};
    glm::vec3 origin_{0.0f};
    float worldPerPixel_ = 1.0f / 64.0f;
};

}  // namespace engine
