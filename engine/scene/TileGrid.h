#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// Terrain as rows of characters, readable in a diff. Row 0 is the top row; the
/// object's position is the top-left corner of cell (0, 0); cells are `cellSize`
/// world units square. Colliders and renderers on the same object read it.
class TileGrid : public Behaviour {
public:
    std::vector<std::string> rows;
    float cellSize = 1.0f;
    /// Characters that are solid ground; '.' and ' ' are always empty.
    std::string solid = "#=";

    /// Bounds on the grid data may set (renderers and colliders keep a cell each).
    static constexpr std::size_t kMaxRows = 1024;
    static constexpr std::size_t kMaxColumns = 16384;
    static constexpr std::size_t kMaxCells = std::size_t{1} << 21;

    static void Describe(TypeBuilder& t) {
        t.Field("rows", &TileGrid::rows, &TileGrid::RowsProblem);
        t.Field("cellSize", &TileGrid::cellSize);
        t.Field("solid", &TileGrid::solid);
    }

    /// Why `rows` is larger than a grid may be, or "".
    static std::string RowsProblem(const std::vector<std::string>& rows);

    int Width() const;
    int Height() const { return static_cast<int>(rows.size()); }
    /// The character at column x, row y; '.' outside the grid.
    char At(int x, int y) const;
    bool IsSolid(int x, int y) const;
};

}  // namespace engine
