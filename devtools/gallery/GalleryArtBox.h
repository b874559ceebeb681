#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {
struct Sprite;
}

namespace gallery {

/// The part of a set of same-sized frames that any of them paints, in pixels from
/// the frame's top-left corner (y down). Cards fit this box, not the frames'
/// transparent margins, and frames of one clip keep their common placement.
struct GalleryArtBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }

    /// The box of `frames` (the whole first frame when none paints anything).
    static GalleryArtBox Of(const std::vector<const engine::Sprite*>& frames);
    /// Top-left corner of the frame rect so the box, shown at `zoom`, is centred on
    /// `centre` (view pixels).
    glm::vec2 FrameCorner(glm::vec2 centre, float zoom) const { return centre - Centre() * zoom; }
};

}  // namespace gallery
