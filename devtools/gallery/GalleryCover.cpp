/*
 * Lays out the opening page from top to bottom with a running y: the logo if there is one, a
 * centred row of cards, then two lines of text. The logo, the idle clips and the icon are each
 * looked up and may be absent, and the layout adapts or leaves a gap instead of stopping.
 * Positions are view pixels, handed to the page builder, which creates the objects and notes which
 * art the page shows.
 */
#include "devtools/gallery/GalleryCover.h"

#include <string>
#include <vector>

#include "devtools/gallery/GalleryBook.h"
#include "devtools/gallery/GalleryStyle.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace gallery {

namespace style = gallery_style;

namespace {
constexpr float kHeroZoom = 4.0f;
// Indexed in step with kSkinNames, and the card loop and row width both count on three entries. A
// fourth skin needs changes in all of these places.
constexpr const char* kSkins[] = {"hero_ember", "hero_frost", "hero_verdant"};
constexpr const char* kSkinNames[] = {"Ember", "Frost", "Verdant"};
}  // namespace

void GalleryCover::AddPage(GalleryBook& book, engine::AssetLibrary& assets) {
    GalleryPageBuilder page = book.AddPage(
        "Emberleap — art gallery", "every sprite, animation and effect of the game, as tools/artgen draws them", 1.0f);
    float y = style::kBandHeight + 20.0f;
    if (const engine::Sprite* logo = assets.GetSprite("title/logo")) {
        const float x = (style::kViewWidth - static_cast<float>(logo->w)) * 0.5f;
        page.Sprite(*logo, {x, y}, 1.0f);
        page.Label("title/logo · " + std::to_string(logo->w) + "×" + std::to_string(logo->h),
                   {x, y + static_cast<float>(logo->h) + 4.0f, static_cast<float>(logo->w), style::kLabelLine},
                   style::kLabelSize, style::kInfo);
        // The cursor moves only when a logo was drawn, so without one the cards start right under
        // the band.
        y += static_cast<float>(logo->h) + 4.0f + style::kLabelLine + 20.0f;
    }

    // Three hero cards and the icon card, side by side and centred.
    const float heroCard = 48.0f * kHeroZoom + 2.0f * style::kPadding + 24.0f;
    const engine::Sprite* icon = assets.GetSprite("icon/icon");
    // The icon is drawn 1:1, so its card takes its width from the picture. Zero stands for no icon
    // and no card.
    const float iconCard = icon ? static_cast<float>(icon->w) + 2.0f * style::kPadding : 0.0f;
    // Leaves 264 pixels (256 + 8) between the top padding and the text, which is the height the
    // icon has to fit.
    const float cardH = 256.0f + 2.0f * style::kPadding + style::kNameLine + style::kLabelLine + 8.0f;
    // Four cards have three gaps between them, three cards only two, so the row stays centred
    // either way.
    const float rowW = 3.0f * heroCard + (icon ? iconCard + 3.0f * 24.0f : 2.0f * 24.0f);
    float x = (style::kViewWidth - rowW) * 0.5f;
    for (int i = 0; i < 3; ++i) {
        const engine::Clip* idle = assets.GetClip(std::string(kSkins[i]) + "/idle");
        page.Card({x, y, heroCard, cardH});
        const float textTop = y + cardH - style::kPadding - style::kNameLine - style::kLabelLine;
        // Without a playable clip the card and its captions still appear, just with no hero in
        // them.
        if (idle && !idle->frames.empty()) {
            const engine::Sprite& first = *idle->frames.front();
            const glm::vec2 size{static_cast<float>(first.w) * kHeroZoom, static_cast<float>(first.h) * kHeroZoom};
            // Feet on the card's floor, like standing on ground.
            engine::SpriteRenderer& hero =
                page.Sprite(first, {x + (heroCard - size.x) * 0.5f, textTop - 8.0f - size.y}, kHeroZoom);
            page.Animate(hero.Object(), *idle);
            // Animate does not list the clip on the page, so it is noted here. The Sprite call
            // above has already listed the first frame.
            page.Shows(*idle);
        }
        page.Label(kSkinNames[i], {x, textTop, heroCard, style::kNameLine}, style::kNameSize, style::kName,
                   engine::HorizontalAlign::Center, true);
        page.Label(std::string(kSkins[i]) + " · idle, 4x", {x, textTop + style::kNameLine, heroCard, style::kLabelLine},
                   style::kInfoSize, style::kInfo);
        // Must match the 24 pixel gap counted in rowW. After the last hero, x is where the icon
        // card begins.
        x += heroCard + 24.0f;
    }
    if (icon) {
        page.Card({x, y, iconCard, cardH});
        page.Sprite(*icon, {x + style::kPadding, y + style::kPadding}, 1.0f);
        const float textTop = y + cardH - style::kPadding - style::kNameLine - style::kLabelLine;
        page.Label("App icon", {x, textTop, iconCard, style::kNameLine}, style::kNameSize, style::kName,
                   engine::HorizontalAlign::Center, true);
        page.Label("icon/icon · " + std::to_string(icon->w) + "×" + std::to_string(icon->h),
                   {x, textTop + style::kNameLine, iconCard, style::kLabelLine}, style::kInfoSize, style::kInfo);
    }
    y += cardH + 24.0f;
    page.Label(
        "heroes · enemies · hazards · level objects · terrain · backgrounds · particles · effects · "
        "interface · cutscene",
        {0.0f, y, style::kViewWidth, style::kNameLine}, 14, style::kLabel);
    page.Label("Left / Right arrow keys, the pad's d-pad or the arrows at the top turn the pages",
               {0.0f, y + 24.0f, style::kViewWidth, style::kLabelLine}, style::kInfoSize, style::kInfo);
}

}  // namespace gallery
