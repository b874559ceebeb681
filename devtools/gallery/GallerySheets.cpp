/*
 * Lays out contact sheets of sprites, looping clips and UI pictures as labelled cards on one or
 * more pages of a GalleryBook. The three Add functions share one route: measure a card per item,
 * let ColumnsFor choose the column count, pack the cards with GalleryGrid, add the pages, then
 * draw each item into its placed cell. Boxes, cards, placements and labels are parallel lists
 * matched by index, so the order of the input has to survive from measuring to drawing. The
 * drawing code takes its offsets from the same style values as the measured card sizes, so a
 * change to one needs the matching change in the other.
 */
#include "devtools/gallery/GallerySheets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "devtools/gallery/GalleryArtBox.h"
#include "devtools/gallery/GalleryBook.h"
#include "devtools/gallery/GalleryClipCard.h"
#include "devtools/gallery/GalleryGrid.h"
#include "devtools/gallery/GalleryStyle.h"
#include "engine/assets/Atlas.h"
#include "engine/ui/UiText.h"

namespace gallery {

namespace style = gallery_style;

namespace {

// With the current style values this is x 20, y 80, 1240 wide and 628 high.
GalleryGrid::Area ContentArea() {
    const float top = style::kBandHeight + 16.0f;
    return {style::kMargin, top, style::kViewWidth - 2.0f * style::kMargin, style::kViewHeight - top - 12.0f};
}

// As many columns as the most common card needs, so most cards span one.
// The column count that needs the fewest pages; of those, the one where the fewest
// cards span several columns, then the fewest rows, then the fullest last row, then
// the most columns: an even grid of snug cards.
int ColumnsFor(const std::vector<GalleryGrid::Card>& cards) {
    // Tries each count from 1 to 24 by really packing the cards, because spans and page breaks
    // depend on the column width.
    const GalleryGrid::Area area = ContentArea();
    struct Score {
        int pages, wide, rows, emptyInLastRow, columns;
        bool operator<(const Score& o) const {
            if (pages != o.pages) return pages < o.pages;
            if (wide != o.wide) return wide < o.wide;
            if (rows != o.rows) return rows < o.rows;
            if (emptyInLastRow != o.emptyInLastRow) return emptyInLastRow < o.emptyInLastRow;
            // Reversed on purpose: a smaller score is better, so the larger column count has to
            // compare as less.
            return columns > o.columns;
        }
    };
    Score best{0, 0, 0, 0, 0};
    for (int columns = 1; columns <= 24; ++columns) {
        const GalleryGrid grid(area, columns, style::kGap);
        const auto placed = grid.Pack(cards);
        Score score{GalleryGrid::PageCount(placed), 0, 0, 0, columns};
        // A row is a page plus a y, since the same y comes back on the next page. Cards of one row
        // must have exactly equal y values to count once.
        std::set<std::pair<int, float>> rows;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            score.wide += grid.Span(cards[i].width) > 1 ? 1 : 0;
            rows.insert({placed[i].page, placed[i].y});
        }
        score.rows = static_cast<int>(rows.size());
        // The last row is made of the cards sharing page and y with the last placed one. In 5
        // columns, a last row with cards spanning 2 and 1 leaves 2 empty. The guard keeps back()
        // off an empty list.
        if (!placed.empty()) {
            int used = 0;
            for (std::size_t i = 0; i < cards.size(); ++i)
                if (placed[i].page == placed.back().page && placed[i].y == placed.back().y)
                    used += grid.Span(cards[i].width);
            score.emptyInLastRow = columns - used;
        }
        // The first count is taken unconditionally, because the all-zero starting value would
        // otherwise beat real scores.
        if (columns == 1 || score < best) best = score;
    }
    return best.columns;
}

// The frames of one animation share a name up to a trailing "_<n>".
std::string FamilyOf(const std::string& name) {
    // "walk_up_12" gives "walk_up", while "walk_up", "walk_" and "walk" come back unchanged
    // because no digits follow a last underscore.
    const auto cut = name.find_last_of('_');
    if (cut == std::string::npos || cut + 1 == name.size()) return name;
    // The cast matters: isdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII text.
    for (std::size_t i = cut + 1; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return name;
    return name.substr(0, cut);
}

// `page` counts from zero but is shown from one: page 0 of 2 gives "Enemies (1/2)". A single page
// keeps the bare title.
std::string PageTitle(const std::string& title, int page, int pages) {
    if (pages <= 1) return title;
    return title + " (" + std::to_string(page + 1) + "/" + std::to_string(pages) + ")";
}

// Values within 0.01 of a whole number lose their decimals: 12.004 gives "12", 7.5 gives "7.5".
// Used for frame rates and zooms alike.
std::string Format(float fps) {
    const float rounded = std::round(fps);
    if (std::fabs(fps - rounded) < 0.01f) return std::to_string(static_cast<int>(rounded));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", fps);
    return buf;
}

std::string ClipInfo(const engine::Clip& clip) {
    const std::size_t n = clip.frames.size();
    return Format(clip.fps) + " fps · " + std::to_string(n) + (n == 1 ? " frame · " : " frames · ") +
           (clip.loop ? "loop" : "once");
}

// Two events read as "step @3  hit @5", with the frame index as stored in the clip. Without events
// the result is empty and adds no width to the card.
std::string ClipEvents(const engine::Clip& clip) {
    std::string out;
    for (const engine::ClipEvent& e : clip.events) {
        if (!out.empty()) out += "  ";
        out += e.name + " @" + std::to_string(e.frame);
    }
    return out;
}

// A frame that paints nothing (the last of a fade-out) says so, or its card looks broken.
std::string SpriteLabel(const engine::Sprite& s) {
    return s.visible.z > 0 && s.visible.w > 0 ? s.name : s.name + " · blank";
}

constexpr float kStripHeight = 8.0f;
// Upper limit on the strip's width per frame; a strip that would outgrow its card is squeezed
// instead.
constexpr float kStripCell = 18.0f;

}  // namespace

// Sprites are dereferenced along with their atlas, so neither may be null.
void GallerySheets::AddSprites(GalleryBook& book, const std::string& title, const std::string& subtitle,
                               const std::vector<const engine::Sprite*>& sprites, float artZoom,
                               const GallerySheetOptions& options) {
    // One box per family, so the frames of an animation sit alike in their cards.
    std::map<std::string, std::vector<const engine::Sprite*>> families;
    // The atlas name is part of the key, so equally named animations from different atlases don't
    // share a box.
    for (const engine::Sprite* s : sprites) families[s->atlas->Name() + "/" + FamilyOf(s->name)].push_back(s);
    std::vector<GalleryArtBox> boxes;
    std::vector<GalleryGrid::Card> cards;
    for (const engine::Sprite* s : sprites) {
        boxes.push_back(options.trim
                            ? GalleryArtBox::Of(families[s->atlas->Name() + "/" + FamilyOf(s->name)])
                            : GalleryArtBox{{0.0f, 0.0f}, {static_cast<float>(s->w), static_cast<float>(s->h)}});
        // The card is as wide as the wider of art and label. The label is measured from the same
        // text that is drawn later, including the blank mark.
        const glm::vec2 art = boxes.back().Size() * artZoom;
        const float label = book.TextWidth(SpriteLabel(*s), style::kLabelSize);
        cards.push_back({std::max(art.x, label) + 2.0f * style::kPadding,
                         art.y + 2.0f * style::kPadding + 4.0f + style::kLabelLine, false});
    }
    const GalleryGrid grid(ContentArea(), ColumnsFor(cards), style::kGap);
    const auto placements = grid.Pack(cards);
    const int pages = GalleryGrid::PageCount(placements);
    std::vector<GalleryPageBuilder> builders;
    // All pages exist before drawing starts, so a placement's page number can index the builders
    // directly.
    for (int p = 0; p < pages; ++p) builders.push_back(book.AddPage(PageTitle(title, p, pages), subtitle, 1.0f));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const engine::Sprite& s = *sprites[i];
        const auto& cell = placements[i];
        GalleryPageBuilder& page = builders[static_cast<std::size_t>(cell.page)];
        page.Card({cell.x, cell.y, cell.width, cell.height});
        // Worked up from the bottom edge. For 64 pixel high art the card is 100 high; at y 80 the
        // label starts at 156, the picture area runs from 88 to 152 and its centre is 120.
        const float labelTop = cell.y + cell.height - style::kPadding - style::kLabelLine;
        const float pictureBottom = labelTop - 4.0f;
        const glm::vec2 centre{cell.x + cell.width * 0.5f, (cell.y + style::kPadding + pictureBottom) * 0.5f};
        const glm::vec2 corner = boxes[i].FrameCorner(centre, artZoom);
        const engine::Sprite* base = options.underlay ? options.underlay(s) : nullptr;
        // The base shares the overlay's corner and zoom, so the two frames line up at their
        // corner, and its order of -1 puts it behind.
        if (base) page.Sprite(*base, corner, artZoom, "Default", -1);
        page.Sprite(s, corner, artZoom);
        page.Label(SpriteLabel(s), {cell.x, labelTop, cell.width, style::kLabelLine}, style::kLabelSize, style::kLabel);
    }
}

void GallerySheets::AddClips(GalleryBook& book, const std::string& title, const std::string& subtitle,
                             const std::vector<GalleryClipItem>& items, float maxZoom) {
    std::vector<GalleryArtBox> boxes;
    // Boxes are in art pixels and don't depend on zoom, so one set serves all the trial sizes
    // below.
    for (const GalleryClipItem& item : items) boxes.push_back(GalleryArtBox::Of(item.clip->frames));
    // Looks up boxes by position, so the clips passed in must keep the order of `items`.
    auto cardsAt = [&](const std::vector<GalleryClipItem>& clips) {
        std::vector<GalleryGrid::Card> cards;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const engine::Clip* c = clips[i].clip;
            // The last term reserves at least 10 pixels of strip per frame: 12 frames need 120,
            // even if art and texts are narrower.
            const float w = std::max(
                {boxes[i].Size().x * clips[i].zoom, book.TextWidth(c->name, style::kNameSize, true),
                 book.TextWidth(ClipInfo(*c), style::kInfoSize), book.TextWidth(ClipEvents(*c), style::kInfoSize),
                 static_cast<float>(c->frames.size()) * 10.0f});
            // Everything besides the art adds up to 96 pixels, the same total the drawing loop
            // steps through from the bottom up.
            const float h = boxes[i].Size().y * clips[i].zoom + 2.0f * style::kPadding + 8.0f + style::kNameLine +
                            style::kLabelLine + 6.0f + kStripHeight + 6.0f + style::kLabelLine;
            cards.push_back({w + 2.0f * style::kPadding, h, clips[i].newRow});
        }
        return cards;
    };
    // One zoom for all: grown while the cards still fit the same number of pages.
    const bool even =
        std::all_of(items.begin(), items.end(), [&](const GalleryClipItem& i) { return i.zoom == items.front().zoom; });
    std::vector<GalleryClipItem> clips = items;
    std::vector<GalleryGrid::Card> cards = cardsAt(clips);
    int columns = ColumnsFor(cards);
    int pages = GalleryGrid::PageCount(GalleryGrid(ContentArea(), columns, style::kGap).Pack(cards));
    // From zoom 2 with a limit of 5 this tries 3, 4 and 5. The default limit of 0 leaves the given
    // zoom alone, and mixed zooms skip the loop. The empty check keeps front() off an empty list.
    for (float zoom = items.empty() ? maxZoom : items.front().zoom + 1.0f; even && zoom <= maxZoom; zoom += 1.0f) {
        std::vector<GalleryClipItem> bigger = items;
        for (auto& i : bigger) i.zoom = zoom;
        const std::vector<GalleryGrid::Card> grown = cardsAt(bigger);
        const int grownColumns = ColumnsFor(grown);
        // Stops at the first zoom that needs more pages than the starting one; larger zooms are
        // not tried.
        if (GalleryGrid::PageCount(GalleryGrid(ContentArea(), grownColumns, style::kGap).Pack(grown)) > pages) break;
        // Clips, cards and columns change together, since drawing combines the zoom of one with
        // the placements of the others.
        clips = std::move(bigger);
        cards = grown;
        columns = grownColumns;
    }
    const GalleryGrid grid(ContentArea(), columns, style::kGap);
    const auto placements = grid.Pack(cards);
    pages = GalleryGrid::PageCount(placements);
    // Reads the zoom from the clips after growing, so the subtitle states the size really shown.
    const std::string line =
        even && !clips.empty() ? subtitle + ", looping at " + Format(clips.front().zoom) + "x" : subtitle;
    std::vector<GalleryPageBuilder> builders;
    for (int p = 0; p < pages; ++p) builders.push_back(book.AddPage(PageTitle(title, p, pages), line, 1.0f));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const engine::Clip& c = *clips[i].clip;
        const float artZoom = clips[i].zoom;
        const auto& cell = placements[i];
        GalleryPageBuilder& page = builders[static_cast<std::size_t>(cell.page)];
        page.Card({cell.x, cell.y, cell.width, cell.height});
        // Every card keeps a line for events, so the cards of a row line up.
        float y = cell.y + cell.height - style::kPadding - style::kLabelLine;
        if (!c.events.empty())
            page.Label(ClipEvents(c), {cell.x, y, cell.width, style::kLabelLine}, style::kInfoSize, style::kEventMark);
        // From here `y` climbs from the events line past the strip, the info line and the name;
        // what remains above is the picture area.
        y -= 6.0f + kStripHeight;
        const float inner = cell.width - 2.0f * style::kPadding;
        // 5 frames give a strip of 90 pixels, centred in the card; long clips stop at the card's
        // inner width.
        const float stripWidth = std::min(inner, static_cast<float>(c.frames.size()) * kStripCell);
        const SDL_FRect strip{cell.x + (cell.width - stripWidth) * 0.5f, y, stripWidth, kStripHeight};
        y -= 6.0f + style::kLabelLine;
        page.Label(ClipInfo(c), {cell.x, y, cell.width, style::kLabelLine}, style::kInfoSize, style::kInfo);
        y -= style::kNameLine;
        page.Label(c.name, {cell.x, y, cell.width, style::kNameLine}, style::kNameSize, style::kName,
                   engine::HorizontalAlign::Center, true);
        const glm::vec2 centre{cell.x + cell.width * 0.5f, (cell.y + style::kPadding + y - 8.0f) * 0.5f};
        page.Clip(c, boxes[i].FrameCorner(centre, artZoom), artZoom, strip);
    }
}

// Called both to size a card and to draw into it, so it must give the same answer each time.
// Sprites without a border keep their native size. The health bar fill is 12 smaller than its
// frame both ways, a rim of 6 when centred. Other bordered sprites triple in width: 16 by 16
// becomes 48 by 16.
glm::vec2 GallerySheets::UiShowSize(const engine::Sprite& s) {
    const glm::vec2 native{static_cast<float>(s.w), static_cast<float>(s.h)};
    if (!s.HasBorder()) return native;
    auto starts = [&](const char* prefix) { return s.name.rfind(prefix, 0) == 0; };
    if (starts("button")) return {200.0f, 64.0f};
    if (starts("panel")) return {240.0f, 150.0f};
    if (s.name == "healthbar_frame") return {240.0f, 32.0f};
    if (s.name == "healthbar_fill") return {228.0f, 20.0f};
    if (starts("slider")) return {240.0f, native.y};
    return {native.x * 3.0f, native.y};
}

void GallerySheets::AddUiSprites(GalleryBook& book, const std::string& title, const std::string& subtitle,
                                 const std::vector<const engine::Sprite*>& sprites) {
    std::vector<GalleryGrid::Card> cards;
    // Kept from measuring to drawing, so the text shown is the text the card was sized for.
    std::vector<std::string> labels;
    for (const engine::Sprite* s : sprites) {
        const glm::vec2 size = UiShowSize(*s);
        std::string label = s->name;
        if (s->HasBorder())
            label += " · 9-slice " + std::to_string(static_cast<int>(size.x)) + "×" +
                     std::to_string(static_cast<int>(size.y));
        const float text = book.TextWidth(label, style::kLabelSize);
        cards.push_back({std::max(size.x, text) + 2.0f * style::kPadding,
                         size.y + 2.0f * style::kPadding + 4.0f + style::kLabelLine, false});
        labels.push_back(std::move(label));
    }
    const GalleryGrid grid(ContentArea(), ColumnsFor(cards), style::kGap);
    const auto placements = grid.Pack(cards);
    const int pages = GalleryGrid::PageCount(placements);
    std::vector<GalleryPageBuilder> builders;
    for (int p = 0; p < pages; ++p) builders.push_back(book.AddPage(PageTitle(title, p, pages), subtitle, 1.0f));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const engine::Sprite& s = *sprites[i];
        const auto& cell = placements[i];
        GalleryPageBuilder& page = builders[static_cast<std::size_t>(cell.page)];
        page.Card({cell.x, cell.y, cell.width, cell.height});
        const float labelTop = cell.y + cell.height - style::kPadding - style::kLabelLine;
        const glm::vec2 size = UiShowSize(s);
        const float midY = (cell.y + style::kPadding + labelTop - 4.0f) * 0.5f;
        // Centred in the space above the label, with the corner rounded so that an odd leftover
        // doesn't put the picture on half a pixel.
        const SDL_FRect rect{std::round(cell.x + (cell.width - size.x) * 0.5f), std::round(midY - size.y * 0.5f),
                             size.x, size.y};
        page.UiPicture(s, rect);
        // Goes by name alone, so a button without a border gets a caption too, at its native size.
        // The 30 pixel line is centred: on a 64 high button it starts 17 below the top.
        if (s.name.rfind("button", 0) == 0) {
            engine::UiText& caption = page.Label("Play", {rect.x, rect.y + (rect.h - 30.0f) * 0.5f, rect.w, 30.0f}, 24,
                                                 style::kName, engine::HorizontalAlign::Center, true);
            caption.shadow = true;
        }
        page.Label(labels[i], {cell.x, labelTop, cell.width, style::kLabelLine}, style::kLabelSize, style::kLabel);
    }
}

}  // namespace gallery
