/*
 * Paints the collected rectangles in the order they were added, so later ones cover earlier ones.
 */
#include "devtools/gallery/GalleryBackdrop.h"

#include "engine/render/Renderer.h"

namespace gallery {

GalleryBackdrop::GalleryBackdrop() {
    sortingLayer = "Background";
    orderInLayer = -1000;
}

void GalleryBackdrop::Draw(engine::Renderer& renderer, SDL_Renderer* target) {
    for (const Shape& s : shapes_) renderer.FillRect(target, s.rect, s.color);
}

}  // namespace gallery
