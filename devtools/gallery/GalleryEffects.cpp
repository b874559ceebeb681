/*
 * Spreads effects over pages, then builds a card with a live stage for each. The work runs in
 * passes that share one index: order, pageOf and placements all describe the same effect at
 * position i. Page numbers are settled first, because titles show the total and the grid packs one
 * page at a time. Each stage only receives its interval and spawner here; GalleryEffectStage makes
 * the instances once it runs.
 */
#include "devtools/gallery/GalleryEffects.h"

#include "devtools/gallery/GalleryBook.h"
#include "devtools/gallery/GalleryEffectStage.h"
#include "devtools/gallery/GalleryGrid.h"
#include "devtools/gallery/GalleryStyle.h"

namespace gallery {

namespace style = gallery_style;

namespace {
constexpr int kColumns = 4;
constexpr int kRows = 2;
// Height of the text under a stage.
constexpr float kCaption = 46.0f;
}  // namespace

void GalleryEffects::AddPages(GalleryBook& book, const std::string& title, const std::string& subtitle,
                              const std::vector<GalleryEffect>& effects) {
    // No effects means no page at all, not an empty one.
    if (effects.empty()) return;
    const float top = style::kBandHeight + 16.0f;
    const GalleryGrid::Area area{style::kMargin, top, style::kViewWidth - 2.0f * style::kMargin,
                                 style::kViewHeight - top - 12.0f};
    // Two rows and the gap between them fill the area exactly, so a page's cards never need a
    // second page when packed.
    const float cellH = (area.height - style::kGap * (kRows - 1)) / kRows;
    const GalleryGrid grid(area, kColumns, style::kGap);
    // Stages share pages evenly (a page holds two rows of four); effects that need a
    // page come last, one a page.
    std::vector<const GalleryEffect*> order;
    // Filled in the same order as order: first the stage effects, then the full-page ones.
    std::vector<int> pageOf;
    std::vector<int> spans;
    for (const GalleryEffect& e : effects)
        if (e.room != GalleryEffect::Room::Page) {
            order.push_back(&e);
            spans.push_back(e.room == GalleryEffect::Room::Wide ? 2 : 1);
        }
    int total = 0;
    for (int s : spans) total += s;
    const int perPage = kColumns * kRows;
    const int stagePages = (total + perPage - 1) / perPage;
    // Columns per page, rounded up. Nine ordinary effects need two pages, so the share is (9 + 1)
    // / 2 = 5 and the pages hold 5 and 4 instead of 8 and 1.
    const int share = stagePages > 0 ? (total + stagePages - 1) / stagePages : 0;
    int page = 0, row = 0, column = 0, used = 0;
    for (int s : spans) {
        if (used > 0 && used + s > share) {
            ++page;
            row = column = used = 0;
        }
        // A wide stage is not split across rows. With three columns taken it moves to the next row
        // and leaves the fourth empty, and used does not count that hole.
        if (column + s > kColumns) {
            ++row;
            column = 0;
        }
        // Holes can use up both rows before the share is reached, so the page may end here too,
        // and there can be more pages than stagePages.
        if (row >= kRows) {
            ++page;
            row = column = used = 0;
        }
        pageOf.push_back(page);
        column += s;
        used += s;
    }
    // Counts the pages really used. Without stage effects it must be 0, or the first full-page
    // effect would follow an empty page.
    int pages = stagePages > 0 ? page + 1 : 0;
    for (const GalleryEffect& e : effects)
        if (e.room == GalleryEffect::Room::Page) {
            order.push_back(&e);
            pageOf.push_back(pages++);
        }
    // Each page's cards packed on their own, so its block is centred on it.
    std::vector<GalleryGrid::Placement> placements(order.size());
    for (int p = 0; p < pages; ++p) {
        std::vector<std::size_t> members;
        std::vector<GalleryGrid::Card> cards;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (pageOf[i] != p) continue;
            members.push_back(i);
            const GalleryEffect& e = *order[i];
            if (e.room == GalleryEffect::Room::Page)
                cards.push_back({area.width, area.height, true});
            else
                cards.push_back(
                    {e.room == GalleryEffect::Room::Wide ? 2.0f * grid.ColumnWidth() + style::kGap : grid.ColumnWidth(),
                     cellH, false});
        }
        const auto packed = grid.Pack(cards);
        for (std::size_t k = 0; k < members.size(); ++k) {
            placements[members[k]] = packed[k];
            // Pack saw only this page's cards and numbered them from its own page 0, so the real
            // page number is put back.
            placements[members[k]].page = p;
        }
    }
    // All pages are added before any card is built, so builders can be indexed by page number.
    std::vector<GalleryPageBuilder> builders;
    for (int p = 0; p < pages; ++p) {
        const std::string name =
            pages > 1 ? title + " (" + std::to_string(p + 1) + "/" + std::to_string(pages) + ")" : title;
        builders.push_back(book.AddPage(name, subtitle, 2.0f));
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const GalleryEffect& effect = *order[i];
        const auto& cell = placements[i];
        GalleryPageBuilder& page = builders[static_cast<std::size_t>(cell.page)];
        const float stageH = cell.height - kCaption;
        page.Fill({cell.x, cell.y, cell.width, cell.height}, style::kCard);
        page.Fill({cell.x + 6.0f, cell.y + 6.0f, cell.width - 12.0f, stageH - 6.0f}, style::kStage);
        // The anchor sets the height of the stage's origin: the middle by default, 80% down on a
        // drawn floor line, or just below the top edge.
        float y = cell.y + stageH * 0.5f;
        if (effect.anchor == GalleryEffect::Anchor::Floor) {
            y = cell.y + stageH * 0.8f;
            page.Fill({cell.x + 24.0f, y, cell.width - 48.0f, 2.0f}, style::kFloor);
        } else if (effect.anchor == GalleryEffect::Anchor::Top) {
            y = cell.y + (effect.room == GalleryEffect::Room::Page ? 10.0f : 30.0f);
        }
        engine::GameObject& stage = page.NewObject("Stage-" + effect.name);
        stage.GetTransform().SetPosition(page.ToWorld({cell.x + cell.width * 0.5f, y}));
        auto& player = stage.AddBehaviour<GalleryEffectStage>();
        player.interval = effect.interval;
        player.SetSpawner(effect.name, effect.spawn);
        page.Page().effects.push_back(effect.name);
        const float textTop = cell.y + stageH + 4.0f;
        const float textWidth = cell.width - 2.0f * style::kPadding;
        page.Label(book.Fit(effect.name, style::kNameSize, textWidth, true),
                   {cell.x, textTop, cell.width, style::kNameLine}, style::kNameSize, style::kName,
                   engine::HorizontalAlign::Center, true);
        page.Label(book.Fit(effect.description, style::kInfoSize, textWidth),
                   {cell.x, textTop + style::kNameLine, cell.width, style::kLabelLine}, style::kInfoSize, style::kInfo);
    }
}

}  // namespace gallery
