/*
 * Places cards in two stages: Rows fixes each card's column position and width, then Pack deals
 * whole rows out to pages and sets page, y and height. PagesFor is a dry run that tells Pack how
 * few pages will do and whether the rows left still fit. Centre comes last, since it needs the
 * finished extent of each page.
 */
#include "devtools/gallery/GalleryGrid.h"

#include <algorithm>
#include <cmath>

namespace gallery {

GalleryGrid::GalleryGrid(Area area, int columns, float gap)
    : area_(area), columns_(std::max(1, columns)), gap_(std::max(0.0f, gap)) {
    column_ = std::max(1.0f, (area_.width - gap_ * static_cast<float>(columns_ - 1)) / static_cast<float>(columns_));
}

int GalleryGrid::Span(float width) const {
    // n columns cover n widths and n - 1 gaps, so adding one gap to the card makes the division
    // even. With columns of 100 and a gap of 10, a width of 210 gives 220 / 110 = 2. The small
    // subtraction keeps rounding error from adding a column.
    const int span = static_cast<int>(std::ceil((width + gap_) / (column_ + gap_) - 1e-4f));
    return std::clamp(span, 1, columns_);
}

std::vector<GalleryGrid::Row> GalleryGrid::Rows(const std::vector<Card>& cards, std::vector<Placement>& out) const {
    std::vector<Row> rows;
    int used = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int span = Span(cards[i].width);
        if (rows.empty() || (used > 0 && (cards[i].breakBefore || used + span > columns_))) {
            rows.push_back({i, i, 0.0f});
            used = 0;
        }
        Row& row = rows.back();
        row.end = i + 1;
        row.height = std::max(row.height, cards[i].height);
        out[i].x = area_.x + static_cast<float>(used) * (column_ + gap_);
        out[i].width = static_cast<float>(span) * column_ + static_cast<float>(span - 1) * gap_;
        used += span;
    }
    return rows;
}

int GalleryGrid::PagesFor(const std::vector<Row>& rows, std::size_t first) const {
    int pages = 0;
    float top = 0.0f;
    for (std::size_t r = first; r < rows.size(); ++r) {
        // A row taller than the whole area still takes a page of its own.
        if (pages == 0 || (top > 0.0f && top + rows[r].height > area_.height + 0.5f)) {
            ++pages;
            top = 0.0f;
        }
        top += rows[r].height + gap_;
    }
    return pages;
}

std::vector<GalleryGrid::Placement> GalleryGrid::Pack(const std::vector<Card>& cards) const {
    std::vector<Placement> out(cards.size());
    const std::vector<Row> rows = Rows(cards, out);
    const int pages = PagesFor(rows, 0);
    // Rows go to pages so that each page holds about an even share of the height,
    // as long as the rows after it still fit the pages left.
    float remaining = 0.0f;
    for (const Row& r : rows) remaining += r.height + gap_;
    std::size_t r = 0;
    for (int page = 0; r < rows.size(); ++page) {
        const float target = remaining / static_cast<float>(std::max(1, pages - page));
        float top = 0.0f;
        std::size_t first = r;
        while (r < rows.size()) {
            const float next = top + rows[r].height;
            // The first row of a page is always taken, even if too tall, so every pass places
            // something and the loop ends.
            const bool fits = r == first || next <= area_.height + 0.5f;
            if (!fits) break;
            const bool last = page >= pages - 1;
            // Compares the page's height with and without this row against the target; top - gap_
            // removes the trailing gap.
            const bool closer = std::fabs(next - target) <= std::fabs(top - gap_ - target);
            const bool restFits = PagesFor(rows, r) <= std::max(0, pages - page - 1);
            // Five rows of 100 with no gap in an area of 400 need two pages, so the target is 250.
            // The third row ties (300 against 200) and stays; the fourth would be further off and
            // the rest fit one page, giving 3 + 2 instead of 4 + 1.
            if (r > first && !last && !closer && restFits) break;
            for (std::size_t i = rows[r].begin; i < rows[r].end; ++i) {
                out[i].page = page;
                out[i].y = area_.y + top;
                out[i].height = rows[r].height;
            }
            top = next + gap_;
            remaining -= rows[r].height + gap_;
            ++r;
        }
    }
    Centre(out);
    return out;
}

void GalleryGrid::Centre(std::vector<Placement>& placements) const {
    const int pages = PageCount(placements);
    for (int page = 0; page < pages; ++page) {
        float right = area_.x, bottom = area_.y;
        for (const Placement& p : placements)
            if (p.page == page) {
                right = std::max(right, p.x + p.width);
                bottom = std::max(bottom, p.y + p.height);
            }
        // Whole-pixel shifts, and never negative, so a block larger than the area keeps its
        // top-left corner.
        const float dx = std::max(0.0f, std::floor((area_.x + area_.width - right) * 0.5f));
        const float dy = std::max(0.0f, std::floor((area_.y + area_.height - bottom) * 0.5f));
        for (Placement& p : placements)
            if (p.page == page) {
                p.x += dx;
                p.y += dy;
            }
    }
}

int GalleryGrid::PageCount(const std::vector<Placement>& placements) {
    int pages = 0;
    for (const Placement& p : placements) pages = std::max(pages, p.page + 1);
    return pages;
}

}  // namespace gallery
