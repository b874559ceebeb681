/*
 * Draws labels from cached white surfaces. Draw builds a key from what shapes the pixels, calls
 * Render only when that key differs from the stored one, then uploads the surface as a temporary
 * texture and stamps it for shadow, outline and text. The cache owns the surfaces and finds them
 * by label address, so Forget must run before a label dies, or a later label at the same address
 * would inherit its entry.
 */
#include "engine/ui/TextCache.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void DrawTinted(SDL_Renderer* target, SDL_Texture* texture, const SDL_FRect& dst, const Color& c) {
    if (c.a <= 0.0f) return;
    SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture, ToByte(c.a));
    SDL_RenderCopyF(target, texture, nullptr, &dst);
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [label, entry] : entries_)
        if (entry.surface) SDL_FreeSurface(entry.surface);
}

void TextCache::Forget(const UiText& label) {
    auto it = entries_.find(&label);
    if (it == entries_.end()) return;
    if (it->second.surface) SDL_FreeSurface(it->second.surface);
    entries_.erase(it);
}

SDL_Surface* TextCache::Render(const Key& key) {
    // Counted before the early returns, so empty text and a missing font count too.
    ++renders_;
    if (key.text.empty()) return nullptr;
    TTF_Font* font = fonts_.Get(key.font, key.pixelSize);
    if (!font) return nullptr;
    // Alignment is a setting of the font object, which labels of the same font and size share, so
    // it is set before each render.
    TTF_SetFontWrappedAlign(font, key.align == HorizontalAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : key.align == HorizontalAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                          : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at newlines in the text.
    return TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, static_cast<Uint32>(key.wrapWidth));
}

void TextCache::Draw(const UiDrawContext& context, const UiText& label) {
    if (!context.target) return;
    const float scale = context.scale.y > 0.0f ? context.scale.y : 1.0f;
    // Font size 24 at scale 1.5 asks for 36 pixels. Colours are not in the key, so a fade renders
    // nothing anew.
    Key key{label.text, label.font, std::max(1, static_cast<int>(std::lround(label.fontSize * scale))),
            label.wrap ? std::max(1, static_cast<int>(std::floor(context.rect.w))) : 0, label.horizontalAlign};
    Entry& entry = entries_[&label];
    // Real keys have a pixel size of at least 1, so 0 marks an entry just created. A null result
    // is stored with its key as well, and is not tried again until the key changes.
    if (!(entry.key == key) || entry.key.pixelSize == 0) {
        if (entry.surface) SDL_FreeSurface(entry.surface);
        entry.key = key;
        entry.surface = Render(key);
    }
    SDL_Surface* surface = entry.surface;
    if (!surface) return;

    const float w = static_cast<float>(surface->w), h = static_cast<float>(surface->h);
    const SDL_FRect& r = context.rect;
    float x = r.x, y = r.y;
    // Text wider than the rect gives a negative margin here and sticks out equally on both sides.
    if (label.horizontalAlign == HorizontalAlign::Center) x = r.x + (r.w - w) * 0.5f;
    if (label.horizontalAlign == HorizontalAlign::Right) x = r.x + r.w - w;
    if (label.verticalAlign == VerticalAlign::Middle) y = r.y + (r.h - h) * 0.5f;
    if (label.verticalAlign == VerticalAlign::Bottom) y = r.y + r.h - h;
    // Whole pixels keep the unscaled glyphs from being blurred by filtering.
    x = std::round(x);
    y = std::round(y);

    SDL_Texture* texture = SDL_CreateTextureFromSurface(context.target, surface);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const Color main = label.DrawColor();
    // Shadow and outline fade with the label.
    if (label.shadow) {
        Color c = label.shadowColor;
        c.a *= main.a;
        // The offset's y points up while view pixels run down, hence the minus.
        DrawTinted(context.target, texture,
                   {x + label.shadowOffset.x * scale, y - label.shadowOffset.y * scale, w, h}, c);
    }
    if (label.outlineWidth > 0.0f) {
        Color c = label.outlineColor;
        c.a *= main.a;
        const float d = std::max(1.0f, label.outlineWidth * scale);
        // Diagonals use 0.7071 so that all copies lie at distance `d`: with `d` 3 they shift about
        // 2.12 on each axis.
        static constexpr float kDirs[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7071f, -0.7071f},
                                              {0.7071f, -0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, 0.7071f}};
        for (const auto& dir : kDirs) DrawTinted(context.target, texture, {x + dir[0] * d, y + dir[1] * d, w, h}, c);
    }
    // Drawn last, so the text covers the middle of the outline and shadow copies.
    DrawTinted(context.target, texture, {x, y, w, h}, main);
    SDL_DestroyTexture(texture);
}

}  // namespace engine
