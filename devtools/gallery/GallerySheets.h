#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
struct Clip;
struct Sprite;
}  // namespace engine

namespace gallery {

class GalleryBook;

/// A clip and the view pixels per art pixel it is shown at.
struct GalleryClipItem {
    const engine::Clip* clip = nullptr;
    float zoom = 2.0f;
    /// Starts a new row of cards (the first clip of another creature).
    bool newRow = false;
};

/// How a sprite sheet shows its sprites.
struct GallerySheetOptions {
    /// Fit cards to the painted part of each animation's frames; off shows whole
    /// rects (tiles, whose edges are the point).
    bool trim = true;
    /// A sprite drawn under another one on its card (an overlay's base), or null.
    std::function<const engine::Sprite*(const engine::Sprite&)> underlay;
};

/// Contact-sheet pages: labelled cards in an even grid, as many pages as the cards
/// need ("Enemies — every frame (1/2)").
class GallerySheets {
public:
    /// One card per sprite, the art at `artZoom` view pixels per art pixel, its name
    /// under it.
    static void AddSprites(GalleryBook& book, const std::string& title, const std::string& subtitle,
                           const std::vector<const engine::Sprite*>& sprites, float artZoom,
                           const GallerySheetOptions& options = {});
    /// One card per clip, looping at its zoom, with its name, speed, frame strip and
    /// events. When every clip has the same zoom it grows (up to `maxZoom`) while the
    /// cards still fit as few pages, and the subtitle says the zoom.
    static void AddClips(GalleryBook& book, const std::string& title, const std::string& subtitle,
                         const std::vector<GalleryClipItem>& clips, float maxZoom = 0.0f);
    /// UI sprites drawn as the game's Image draws them, at reference size: 9-slices
    /// stretched to the size the game gives them, buttons with a caption on them.
    static void AddUiSprites(GalleryBook& book, const std::string& title, const std::string& subtitle,
                             const std::vector<const engine::Sprite*>& sprites);
    /// The size a 9-slice UI sprite is shown at, reference pixels.
    static glm::vec2 UiShowSize(const engine::Sprite& sprite);
};

}  // namespace gallery
