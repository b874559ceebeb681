#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawnPose.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer;

/// Base of the drawing components (sprites, tilemaps, particles): a drawing layer by
/// name and an order within it. While live it is drawn by the world's Renderer,
/// between its placements of the last two game frames (Placement). Subclasses that
/// override OnEnabled / OnDisabled call these versions too.
class Drawable : public Behaviour {
public:
    /// Name of the drawing layer (see Renderer::SortingLayers); unknown names draw
    /// in "Default".
    std::string sortingLayer = "Default";
    /// Order within the layer; higher draws later (in front).
    int orderInLayer = 0;

    /// Adds the two drawing fields to a subclass's description.
    template <class T>
    static void DescribeDrawing(TypeBuilder& t) {
        t.Field("sortingLayer", &T::sortingLayer);
        t.Field("orderInLayer", &T::orderInLayer);
    }

    /// This component's own material (texture offsets by slot).
    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }

    void SetSortingLayer(std::string name) { sortingLayer = std::move(name); }
    void SetOrderInLayer(int order) { orderInLayer = order; }

    void OnEnabled() override;
    void OnDisabled() override;

    /// Draws this component on `target` (logical size = the reference view).
    virtual void Draw(Renderer& renderer, SDL_Renderer* target) = 0;

    /// Where to draw its object in the frame being drawn: Renderer::DrawAlpha of the
    /// way from the placement it had at the end of the previous game frame to the one
    /// it has now. Drawn where it is now when it has no previous placement (created
    /// or enabled since), was snapped (Transform::SnapDrawing) or jumped farther than
    /// Renderer::kSnapDistance.
    DrawnPose Placement(const Renderer& renderer) const;
    /// How far from its object's position this component can draw, world units, at a
    /// world scale of `worldScale` per axis. The renderer stops recording the
    /// placement of a component this far out of the view for as long as it cannot
    /// come into sight. Infinity (the default) = it may draw anywhere.
    virtual float DrawnReach(const glm::vec2& worldScale) const;
    /// True for components that keep drawn state of their own besides their object's
    /// placement (particles); asked once when the component joins the renderer.
    virtual bool HasOwnDrawnState() const { return false; }
    /// Engine use (Renderer::EndGameFrame), for HasOwnDrawnState components: records
    /// their own state of the game frame that just ended; `capture` numbers the
    /// renderer's captures from 1.
    virtual void CaptureDrawnState(const Renderer& renderer, std::uint64_t capture);

private:
    friend class Renderer;
    Material material_;
    Renderer* registeredWith_ = nullptr;
    // Where the renderer keeps this component's placements (Renderer's business).
    std::size_t drawnSlot_ = 0;
};

}  // namespace engine
