#pragma once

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

    static void Describe(TypeBuilder& t) {
        t.Field("rows", &TileGrid::rows);
        t.Field("cellSize", &TileGrid::cellSize);
        t.Field("solid", &TileGrid::solid);
    }

    int Width() const;
    int Height() const { return static_cast<int>(rows.size()); }
    /// The character at column x, row y; '.' outside the grid.
    char At(int x, int y) const;
    bool IsSolid(int x, int y) const;
};

}  // namespace engine
