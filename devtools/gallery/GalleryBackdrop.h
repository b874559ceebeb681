#pragma once

#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/render/Drawable.h"

namespace gallery {

/// The flat shapes of a gallery page (cards, stages, floor lines), drawn behind the
/// art in view pixels: the gallery's camera never moves, so they need no world place.
class GalleryBackdrop : public engine::Drawable {
public:
    struct Shape {
        SDL_FRect rect;
        engine::Color color;
    };

    GalleryBackdrop();

    void Add(const SDL_FRect& rect, const engine::Color& color) { shapes_.push_back({rect, color}); }
    const std::vector<Shape>& Shapes() const { return shapes_; }

    void Draw(engine::Renderer& renderer, SDL_Renderer* target) override;

private:
    std::vector<Shape> shapes_;
};

}  // namespace gallery
