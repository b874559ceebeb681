#pragma once

#include <vector>

namespace engine {

class TileGrid;

/// A block of solid cells: columns x .. x+width-1, rows y .. y+height-1 (row 0 is
/// the top row of the grid).
struct TileRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TileRect&) const = default;
};

/// Covers the solid cells of a grid with few rectangles, without overlap: each row
/// is cut into runs of solid cells, and a run continues the rectangle above it when
/// that rectangle spans exactly the same columns.
std::vector<TileRect> MergeSolidCells(const TileGrid& grid);

}  // namespace engine
