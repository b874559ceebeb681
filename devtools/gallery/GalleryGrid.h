#pragma once

#include <vector>

namespace gallery {

/// Packs cards into rows of an even column grid and rows into pages, keeping their
/// order: a card spans as many columns as its width needs, a row is as tall as its
/// tallest card, and a row that does not fit under the last one starts a new page.
/// Lengths in view pixels.
class GalleryGrid {
public:
    struct Area {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };
    struct Card {
        float width = 0.0f;
        float height = 0.0f;
        /// Starts a new row even when the current one has room.
        bool breakBefore = false;
    };
    struct Placement {
        int page = 0;
        /// Top-left corner and size of the cell (y down).
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    /// `columns` >= 1 columns across `area`, `gap` between cells.
    GalleryGrid(Area area, int columns, float gap);

    /// Width of one column.
    float ColumnWidth() const { return column_; }
    /// Columns a card of that width spans (at least 1, at most all).
    int Span(float width) const;
    /// Where each card goes, in order; cells of one row share its height. When the
    /// cards need several pages they are shared out evenly; each page's block of rows
    /// is centred in the area.
    std::vector<Placement> Pack(const std::vector<Card>& cards) const;
    /// Pages that `Pack` uses (0 for no cards).
    static int PageCount(const std::vector<Placement>& placements);

private:
    /// Cards [begin, end) side by side, as tall as the tallest.
    struct Row {
        std::size_t begin, end;
        float height;
    };
    /// The rows of `cards`, with each card's x and width set in `out`.
    std::vector<Row> Rows(const std::vector<Card>& cards, std::vector<Placement>& out) const;
    /// Pages the rows from `first` on need when each page is filled up.
    int PagesFor(const std::vector<Row>& rows, std::size_t first) const;
    void Centre(std::vector<Placement>& placements) const;

    Area area_;
    int columns_;
    float gap_;
    float column_;
};

}  // namespace gallery
