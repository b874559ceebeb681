/*
 * Appends gallery pages and measures the text that is laid out on them. AddPage stores a page's
 * data and returns a builder bound to it, while Fit shortens a label by asking TextWidth again
 * after each cut.
 */
#include "devtools/gallery/GalleryBook.h"

#include <SDL_ttf.h>

#include "devtools/gallery/GalleryStyle.h"
#include "engine/ui/FontRef.h"
#include "engine/ui/UiSystem.h"

namespace gallery {

GalleryBook::GalleryBook(engine::Scene& scene, engine::Transform& parent, engine::UiSystem* ui)
    : scene_(scene), parent_(parent), ui_(ui) {}

GalleryPageBuilder GalleryBook::AddPage(const std::string& title, const std::string& subtitle, float zoom) {
    GalleryPage& page = pages_.emplace_back();
    page.title = title;
    page.subtitle = subtitle;
    page.zoom = zoom;
    // The size is read after the append, so the builder's number counts from 1.
    return GalleryPageBuilder(scene_, parent_, page, static_cast<int>(pages_.size()));
}

// Without a UI system or font, or when measuring fails, it estimates from the byte count: 10 bytes
// at size 20 give 124 pixels, or 136 in bold. Characters of several bytes count more than once.
float GalleryBook::TextWidth(const std::string& text, int size, bool bold) const {
    if (ui_) {
        engine::FontRef font{bold ? gallery_style::kBoldFont : ""};
        if (TTF_Font* f = ui_->Fonts().Get(font, size)) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return static_cast<float>(w);
        }
    }
    // DejaVu Sans averages a little over half an em per character; err wide.
    return static_cast<float>(text.size()) * static_cast<float>(size) * (bold ? 0.68f : 0.62f);
}

std::string GalleryBook::Fit(const std::string& text, int size, float width, bool bold) const {
    if (TextWidth(text, size, bold) <= width) return text;
    std::string cut = text;
    while (!cut.empty()) {
        // Drop the last whole UTF-8 character (a lead byte and its continuation bytes).
        std::size_t last = cut.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(cut[last]) & 0xC0) == 0x80) --last;
        // Erasing from the lead byte removes the character whole; cutting inside it would leave
        // invalid UTF-8.
        cut.erase(last);
        const std::string candidate = cut + "…";
        if (TextWidth(candidate, size, bold) <= width) return candidate;
    }
    // Returned even when the width is too small for the ellipsis itself.
    return "…";
}

}  // namespace gallery
