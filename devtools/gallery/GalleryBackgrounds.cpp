/*
 * Splits the catalog's background pictures into settings, whose names end in a depth word, and
 * loose pictures, then gives each setting a page and spreads the loose ones over as many pages as
 * they need. AddPages loads the images and decides the order, then hands Layer records to
 * AddSetting and AddLoosePictures, which work out the rectangles and labels. Both draw through
 * Strip, which makes one tiled sprite object per picture. Layers borrow from the catalog and the
 * asset library, and the sprites keep the image pointers after the pages are built.
 */
#include "devtools/gallery/GalleryBackgrounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/gallery/GalleryBook.h"
#include "devtools/gallery/GalleryCatalog.h"
#include "devtools/gallery/GalleryScroller.h"
#include "devtools/gallery/GalleryStyle.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Image.h"
#include "engine/render/SpriteRenderer.h"

namespace gallery {

namespace style = gallery_style;

namespace {

// Turns view pixels into the world units of a sprite's size: the 960 pixel wide view becomes 30
// units.
constexpr float kArtPixelsPerUnit = 32.0f;
// The sky goes on above the far layer, out of the usual view: it shows with the
// layers on their own but not in the view they make together.
constexpr const char* kDepths[] = {"sky", "far", "mid", "near"};
// Widths a second each depth drifts by: nearer layers pass faster.
constexpr float kDepthSpeed[] = {0.004f, 0.004f, 0.015f, 0.035f};
// Lies between the far and mid speeds, matching the clouds' place between those two layers.
constexpr float kCloudSpeed = 0.008f;
// Behind pictures that are mostly see-through, so their dark shapes still show.
constexpr engine::Color kSky{0.431f, 0.659f, 0.800f, 1.0f};    // sky #6ea8cc
constexpr engine::Color kShade{0.227f, 0.220f, 0.267f, 1.0f};  // #3a3844

// AddPages drops a picture whose image is null before it stores the Layer, so the functions below
// use both pointers unchecked.
struct Layer {
    const GalleryCatalog::BackgroundEntry* entry;
    const engine::Image* image;
};

// A repeating picture over `rect` (view pixels): `repeats` copies across, drifting.
void Strip(GalleryPageBuilder& page, const Layer& layer, const SDL_FRect& rect, float repeats, float speed, int order) {
    engine::GameObject& object = page.NewObject(layer.entry->name);
    // The position is the middle of the rectangle, not its corner, because the size set below
    // spreads around it.
    object.GetTransform().SetPosition(page.ToWorld({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}));
    auto& sprite = object.AddBehaviour<engine::SpriteRenderer>();
    sprite.texture.name = layer.entry->image;
    sprite.texture.image = layer.image;
    sprite.size = {rect.w / kArtPixelsPerUnit, rect.h / kArtPixelsPerUnit};
    sprite.tiling = {repeats, 1.0f};
    sprite.sortingLayer = "Background";
    sprite.orderInLayer = order;
    // A speed of 0 adds no scroller, so the picture stands still.
    if (speed != 0.0f) object.AddBehaviour<GalleryScroller>().speed = speed;
    page.Page().images.push_back(layer.entry->image);
}

// The depth's index in kDepths, from the end of the picture's name ("forest_mid").
std::size_t DepthOf(const Layer& layer) {
    // "forest_mid" gives "mid", index 2. Without an underscore, rfind returns npos, adding 1 wraps
    // to 0 and the whole name is compared. An unknown ending falls back to 0, the sky, which the
    // combined view leaves out.
    const std::string& name = layer.entry->name;
    const std::string depth = name.substr(name.rfind('_') + 1);
    for (std::size_t i = 0; i < std::size(kDepths); ++i)
        if (depth == kDepths[i]) return i;
    return 0;
}

// Takes the size from the loaded image, not from the width and height the manifest states.
std::string SizeText(const Layer& layer) {
    return layer.entry->name + " · " + std::to_string(layer.image->Width()) + "×" +
           std::to_string(layer.image->Height());
}

std::string Percent(float widthsPerSecond) {
    const float p = widthsPerSecond * 100.0f;
    char buf[16];
    std::snprintf(buf, sizeof buf, p < 10.0f ? "%.1f%%" : "%.0f%%", static_cast<double>(p));
    return buf;
}

// Expects the layers far to near, since the drawing order follows the list. A null `clouds` leaves
// the clouds out of both the view and its label.
void AddSetting(GalleryBook& book, const std::string& setting, const std::vector<Layer>& layers, const Layer* clouds) {
    std::string title = setting;
    // A picture named just "_mid" has an empty setting, hence the check. The cast matters because
    // toupper is undefined for negative char values.
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    GalleryPageBuilder page =
        book.AddPage("Backgrounds — " + title, "parallax layers, far to near, drifting as the camera would pass", 1.0f);
    const float top = style::kBandHeight + 16.0f;
    const SDL_FRect view{style::kMargin, top, 960.0f, 540.0f};
    // Reaches 2 pixels past the view on each side, so a thin frame stays visible around the
    // layers.
    page.Fill({view.x - 2.0f, view.y - 2.0f, view.w + 4.0f, view.h + 4.0f}, style::kCard);
    std::string speeds;
    int order = 0;
    bool first = true;
    for (const Layer& layer : layers) {
        const std::size_t depth = DepthOf(layer);
        // Skipping here leaves `first` true, so the clouds still attach to the first layer that is
        // really drawn.
        if (std::string_view(kDepths[depth]) == "sky") continue;
        // Steps of two leave a free order after each layer: far gets 2, the clouds 3, mid 4 and
        // near 6.
        Strip(page, layer, view, 1.0f, kDepthSpeed[depth], order += 2);
        // Clouds drift between the sky and the hills.
        if (first && clouds) {
            // Scales the height with the width to keep the picture's proportions: a 480×120
            // picture stretched to 960 wide becomes 240 high.
            const float h =
                static_cast<float>(clouds->image->Height()) * view.w / static_cast<float>(clouds->image->Width());
            Strip(page, *clouds, {view.x, view.y + 16.0f, view.w, h}, 1.0f, kCloudSpeed, order + 1);
        }
        first = false;
        if (!speeds.empty()) speeds += ", ";
        speeds += layer.entry->name + " " + Percent(kDepthSpeed[depth]);
    }
    page.Label(speeds + " of its width a second" + (clouds ? ", with clouds" : ""),
               {view.x, view.y + view.h + 10.0f, view.w, style::kLabelLine}, style::kLabelSize, style::kLabel);

    // The layers on their own, on a lighter ground so dark silhouettes show.
    // As large as they fit one under another, at most 256×144.
    const float gap = 6.0f + style::kLabelLine + 16.0f;
    // The share of the column each layer gets, its label and spacing included. Counting at least
    // one layer avoids a division by zero when no image could be loaded.
    const float room = (style::kViewHeight - top - 8.0f) / static_cast<float>(std::max<std::size_t>(layers.size(), 1));
    // Taking the gap off the share leaves the picture's own height, and 16:9 gives the width: 144
    // high is 256 wide, 90 high is 160 wide.
    const float thumbH = std::min(144.0f, room - gap), thumbW = thumbH * 16.0f / 9.0f;
    const float x = view.x + view.w + 24.0f;
    float y = top;
    for (const Layer& layer : layers) {
        page.Fill({x - 2.0f, y - 2.0f, thumbW + 4.0f, thumbH + 4.0f}, kShade);
        Strip(page, layer, {x, y, thumbW, thumbH}, 1.0f, 0.0f, 50);
        page.Label(SizeText(layer), {x, y + thumbH + 6.0f, thumbW, style::kLabelLine}, style::kLabelSize,
                   style::kLabel);
        y += thumbH + gap;
    }
}

// Stacks the pictures down a page and opens another when the next one, with its label and spacing,
// would pass the bottom edge.
void AddLoosePictures(GalleryBook& book, const std::vector<Layer>& loose) {
    if (loose.empty()) return;
    const float top = style::kBandHeight + 16.0f;
    const float width = style::kViewWidth - 2.0f * style::kMargin;
    const float zoom = 1.5f;
    std::vector<GalleryPageBuilder> pages;
    // Starting at the bottom edge makes the first picture open the first page through the same
    // test as later ones.
    float y = style::kViewHeight;
    for (const Layer& layer : loose) {
        const float h = static_cast<float>(layer.image->Height()) * zoom;
        const float needed = h + 10.0f + style::kLabelLine + 20.0f;
        // The check for no pages guarantees that pages.back() below has an element, whatever the
        // heights are.
        if (y + needed > style::kViewHeight || pages.empty()) {
            // Every page has a title of its own.
            const std::string more = pages.empty() ? "" : " (" + std::to_string(pages.size() + 1) + ")";
            // The first page has no number; the second gets " (2)".
            pages.push_back(book.AddPage("Backgrounds — sky and water" + more,
                                         "repeating pictures that scroll on their own, 1.5x", 1.0f));
            y = top;
        }
        GalleryPageBuilder& page = pages.back();
        // The copies that fill the width at this zoom, fractions included: a picture 400 pixels
        // wide shows at 600, so a 1200 pixel strip holds 2.
        const float repeats = width / (static_cast<float>(layer.image->Width()) * zoom);
        page.Fill({style::kMargin, y, width, h}, kSky);
        Strip(page, layer, {style::kMargin, y, width, h}, repeats, kCloudSpeed * 3.0f, 10);
        page.Label(SizeText(layer) + " · repeats sideways without a seam",
                   {style::kMargin, y + h + 8.0f, width, style::kLabelLine}, style::kLabelSize, style::kLabel);
        y += needed;
    }
}

}  // namespace

// Works in two passes: the first gathers setting names and loads the loose pictures, the second
// looks up each setting's layers by name. The layers therefore come out in depth order however the
// manifest lists them.
void GalleryBackgrounds::AddPages(GalleryBook& book, const GalleryCatalog& catalog, engine::AssetLibrary& assets) {
    std::vector<std::string> settings;
    std::vector<Layer> loose;
    auto load = [&](const GalleryCatalog::BackgroundEntry& e) -> Layer { return {&e, assets.GetImage(e.image)}; };
    for (const auto& e : catalog.Backgrounds()) {
        // "forest_mid" splits into the setting "forest" and the depth "mid". A name without an
        // underscore gets an empty depth, which matches no entry of kDepths, so it counts as
        // loose.
        const auto cut = e.name.rfind('_');
        const std::string depth = cut == std::string::npos ? "" : e.name.substr(cut + 1);
        const bool layered =
            std::any_of(std::begin(kDepths), std::end(kDepths), [&](const char* d) { return depth == d; });
        if (!layered) {
            if (Layer l = load(e); l.image) loose.push_back(l);
            continue;
        }
        const std::string setting = e.name.substr(0, cut);
        // A setting turns up once for each of its layers but must get a single page.
        if (std::find(settings.begin(), settings.end(), setting) == settings.end()) settings.push_back(setting);
    }
    // Points into `loose`, so it is taken once the list is complete; a later push_back could move
    // the elements and leave it dangling.
    const Layer* clouds = nullptr;
    for (const Layer& l : loose)
        if (l.entry->name == "clouds") clouds = &l;
    // The settings in the order the levels meet them; others after, by name.
    const std::vector<std::string> known = {"forest", "cave", "dusk"};
    std::stable_sort(settings.begin(), settings.end(), [&](const std::string& a, const std::string& b) {
        // A setting that is not in the list ranks 3, after forest 0, cave 1 and dusk 2. Equal
        // ranks fall through to the name.
        const auto ra = std::find(known.begin(), known.end(), a) - known.begin();
        const auto rb = std::find(known.begin(), known.end(), b) - known.begin();
        return ra != rb ? ra < rb : a < b;
    });
    // A depth that is absent from the catalog or has no image is left out, so a setting may show
    // fewer layers than kDepths has.
    for (const std::string& setting : settings) {
        std::vector<Layer> layers;
        for (const char* depth : kDepths)
            if (const auto* e = catalog.FindBackground(setting + "_" + depth))
                if (Layer l = load(*e); l.image) layers.push_back(l);
        // Caves have no sky for clouds to cross.
        AddSetting(book, setting, layers, setting == "cave" ? nullptr : clouds);
    }
    AddLoosePictures(book, loose);
}

}  // namespace gallery
