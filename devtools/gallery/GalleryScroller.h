#pragma once

#include "engine/core/Behaviour.h"

namespace gallery {

/// Slides the repeating texture of its object's SpriteRenderer sideways, so a
/// background layer shows how it wraps and how fast it drifts against the others.
class GalleryScroller : public engine::Behaviour {
public:
    /// Texture widths per scaled second.
    float speed = 0.02f;

    void OnFrame() override;

private:
    float offset_ = 0.0f;
};

}  // namespace gallery
