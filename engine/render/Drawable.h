#pragma once

#include <string>

#include <SDL.h>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer;

/// Base of the drawing components (sprites, tilemaps, particles): a drawing layer by
/// name and an order within it. While live it is drawn by the world's Renderer.
/// Subclasses that override OnEnabled / OnDisabled call these versions too.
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

private:
    Material material_;
    Renderer* registeredWith_ = nullptr;
};

}  // namespace engine
