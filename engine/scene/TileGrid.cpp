/*
 * Answers queries on a grid of text rows that may differ in length, reading cells beyond a row or
 * the grid as '.'.
 */
#include "engine/scene/TileGrid.h"

#include <algorithm>

namespace engine {

int TileGrid::Width() const {
    std::size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    return static_cast<int>(w);
}

char TileGrid::At(int x, int y) const {
    if (y < 0 || y >= Height() || x < 0) return '.';
    const std::string& r = rows[static_cast<std::size_t>(y)];
    return x < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(x)] : '.';
}

bool TileGrid::IsSolid(int x, int y) const {
    char c = At(x, y);
    // Dots and spaces are never solid, even if the solid set lists them.
    return c != '.' && c != ' ' && solid.find(c) != std::string::npos;
}

}  // namespace engine
