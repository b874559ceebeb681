#pragma once

#include <cstdint>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// An axis-aligned box in canvas pixels (y up).
struct UiBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
};

/// The rectangle of a UI element, placed in its parent's rectangle (units: the
/// canvas's reference pixels, y up).
///
/// Anchors (0..1 of the parent's rect) pin the element: with anchorMin = anchorMax
/// it keeps its size `sizeDelta` and sits at `anchoredPosition` from that anchor
/// point ((0.5, 0.5) = the parent's centre, (1, 1) its top-right corner); with the
/// anchors apart it stretches with the parent, `sizeDelta` then being what is added
/// to the anchored span (so anchors (0,0)-(1,1) with size (0,0) fill the parent).
/// `pivot` (0..1 of the element's own rect) is the point that `anchoredPosition`
/// places and that scaling keeps still.
///
/// The element's transform follows its rect: its local position is the pivot's
/// place relative to the parent's pivot, converted to world units by the canvas
/// (see Canvas), so UI objects have real world positions and keep scale 1 when they
/// move between the world and a canvas. Moving the transform from code (a tween)
/// moves the rect: the layout takes the new place into `anchoredPosition`; so does
/// an element created outside a canvas or at a transform position other than its
/// parent's pivot (a spawned image), on its first layout. A transform scale grows
/// the rect about its pivot. UI elements do not rotate.
class UiRect : public Behaviour {
public:
    static void Describe(TypeBuilder& t);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    /// Pixels from the anchor point to the pivot.
    glm::vec2 anchoredPosition{0.0f};
    /// Pixels added to the anchored span (the size, when the anchors meet).
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// Moves the element now (takes effect on the transform at once once laid out).
    void SetAnchoredPosition(const glm::vec2& position);

    /// The rect in its own space (relative to its pivot), reference pixels, as of
    /// the last layout.
    const UiBox& LocalBox() const { return localBox_; }
    /// Where it was last drawn or hit-tested, in view pixels (y down).
    const SDL_FRect& ViewRect() const { return viewRect_; }
    /// View pixels per reference pixel for this element (canvas scale × transform scale).
    glm::vec2 ViewScale() const { return viewScale_; }
    bool LaidOut() const { return laidOut_; }

    void OnCreated() override;

    // ---- engine use (UiSystem) ----
    /// Lays the element out in `parent` (the parent's box in the parent's space);
    /// `unitsPerPixel` is world units per reference pixel.
    void Layout(const UiBox& parent, float unitsPerPixel);
    void SetViewRect(const SDL_FRect& rect, glm::vec2 scale) {
        viewRect_ = rect;
        viewScale_ = scale;
    }
    /// Keeps the view rect laid out at the start of game frame `frame` (the previous
    /// game frame's state, where drawing in between starts) and the transform's
    /// SnapVersion then.
    void KeepFrameStart(const SDL_FRect& rect, std::uint64_t frame, std::uint64_t snap) {
        frameStartRect_ = rect;
        frameStart_ = frame;
        frameStartSnap_ = snap;
    }
    const SDL_FRect& FrameStartRect() const { return frameStartRect_; }
    /// The game frame whose start FrameStartRect is from (0 = none).
    std::uint64_t FrameStart() const { return frameStart_; }
    std::uint64_t FrameStartSnap() const { return frameStartSnap_; }

private:
    UiBox localBox_;
    SDL_FRect viewRect_{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 viewScale_{1.0f};
    SDL_FRect frameStartRect_{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t frameStart_ = 0;
    std::uint64_t frameStartSnap_ = 0;
    glm::vec2 anchorRef_{0.0f};
    glm::vec2 lastWritten_{0.0f};  // local position, world units
    float unitsPerPixel_ = 1.0f;
    bool laidOut_ = false;
    bool adoptFirst_ = false;
};

}  // namespace engine
