/*
 * Answers questions about a grid of text rows that may differ in length: how large it is, what
 * stands in a cell and whether that cell is solid.
 */
#include "engine/scene/TileGrid.h"

#include <algorithm>

namespace engine {

std::string TileGrid::RowsProblem(const std::vector<std::string>& rows) {
    std::size_t width = 0;
    for (const std::string& r : rows) width = std::max(width, r.size());
    if (rows.size() > kMaxRows) return std::to_string(rows.size()) + " rows, more than " + std::to_string(kMaxRows);
    if (width > kMaxColumns) return "a row of " + std::to_string(width) + " cells, more than " + std::to_string(kMaxColumns);
    // Both factors are already capped, so the product cannot overflow; 16384x1024 passes each
    // check alone but is 16777216 cells, over the 2097152 allowed.
    if (width * rows.size() > kMaxCells)
        return std::to_string(width) + "x" + std::to_string(rows.size()) + " cells, more than " + std::to_string(kMaxCells);
    return {};
}

int TileGrid::Width() const {
    std::size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    return static_cast<int>(w);
}

char TileGrid::At(int x, int y) const {
    if (y < 0 || y >= Height() || x < 0) return '.';
    const std::string& r = rows[static_cast<std::size_t>(y)];
    // Rows shorter than the widest one read as '.' past their end.
    return x < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(x)] : '.';
}

bool TileGrid::IsSolid(int x, int y) const {
    char c = At(x, y);
    return c != '.' && c != ' ' && solid.find(c) != std::string::npos;
}

}  // namespace engine
