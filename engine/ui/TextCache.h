#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/ui/FontRef.h"
#include "engine/ui/TextAlign.h"

struct SDL_Surface;

namespace engine {

class FontLibrary;
class UiText;
struct UiDrawContext;

/// The rendered lines of every label, kept between frames and made again only when
/// what they show changes. Glyphs are rendered white (coverage in alpha) and tinted
/// at draw time, so colour, outline and shadow colours cost nothing to change.
///
/// The pixels are kept on the CPU and handed to the draw target as a short-lived
/// texture each frame: the UI is not told when a renderer's target is released, so
/// it keeps no textures across frames.
class TextCache {
public:
    explicit TextCache(FontLibrary& fonts) : fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Draws `label` inside the context's rect.
    void Draw(const UiDrawContext& context, const UiText& label);
    /// Drops what was kept for a label (it is going away).
    void Forget(const UiText& label);

    /// How many times text was rendered (a change or a first draw), for tests.
    std::size_t RenderCount() const { return renders_; }

private:
    struct Key {
        std::string text;
        FontRef font;
        int pixelSize = 0;
        int wrapWidth = 0;
        HorizontalAlign align = HorizontalAlign::Left;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        SDL_Surface* surface = nullptr;  // null: nothing to draw for this key
    };
    SDL_Surface* Render(const Key& key);

    FontLibrary& fonts_;
    std::map<const UiText*, Entry> entries_;
    std::size_t renders_ = 0;
};

}  // namespace engine
