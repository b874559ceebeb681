/*
 * Merges the painted rectangles of several sprites into one box that cards can be sized and
 * centred by.
 */
#include "devtools/gallery/GalleryArtBox.h"

#include <algorithm>

#include "engine/assets/Atlas.h"

namespace gallery {

GalleryArtBox GalleryArtBox::Of(const std::vector<const engine::Sprite*>& frames) {
    GalleryArtBox box;
    bool any = false;
    for (const engine::Sprite* s : frames) {
        if (!s || s->visible.z <= 0 || s->visible.w <= 0) continue;
        // Both corners share one origin, so subtracting makes it frame-relative: a frame at x 64
        // with paint from x 70 gives 6.
        const glm::vec2 lo{static_cast<float>(s->visible.x - s->x), static_cast<float>(s->visible.y - s->y)};
        const glm::vec2 hi = lo + glm::vec2{static_cast<float>(s->visible.z), static_cast<float>(s->visible.w)};
        box.min = any ? glm::min(box.min, lo) : lo;
        box.max = any ? glm::max(box.max, hi) : hi;
        any = true;
    }
    // An empty list or a null first entry leaves the zero box.
    if (!any && !frames.empty() && frames.front())
        box.max = {static_cast<float>(frames.front()->w), static_cast<float>(frames.front()->h)};
    return box;
}

}  // namespace gallery
