#pragma once

#include <deque>
#include <string>

#include "devtools/gallery/GalleryPage.h"
#include "devtools/gallery/GalleryPageBuilder.h"

namespace engine {
class Scene;
class Transform;
class UiSystem;
}  // namespace engine

namespace gallery {

/// The pages of the gallery in order, each an object tree under the board, and the
/// measure of label text that the page layouts size their cards by.
class GalleryBook {
public:
    /// `ui` may be null (no fonts: text widths are estimated).
    GalleryBook(engine::Scene& scene, engine::Transform& parent, engine::UiSystem* ui);

    /// A new page at the end of the book.
    GalleryPageBuilder AddPage(const std::string& title, const std::string& subtitle, float zoom);

    std::deque<GalleryPage>& Pages() { return pages_; }
    const std::deque<GalleryPage>& Pages() const { return pages_; }

    /// Width in view pixels of one line of `text` at `size` pixels.
    float TextWidth(const std::string& text, int size, bool bold = false) const;
    /// `text`, cut short with "…" where it would not fit in `width` pixels.
    std::string Fit(const std::string& text, int size, float width, bool bold = false) const;

private:
    engine::Scene& scene_;
    engine::Transform& parent_;
    engine::UiSystem* ui_;
    // A deque: a page stays where it is while later ones are added.
    std::deque<GalleryPage> pages_;
};

}  // namespace gallery
