/*
 * Builds ground boxes from the TileGrid on the same object: MergeSolidCells groups the cells, and
 * each rectangle becomes one box in scaled local space.
 */
#include "engine/physics/TilemapCollider.h"

#include <string>

#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/TileRects.h"
#include "engine/scene/TileGrid.h"

namespace engine {

void TilemapCollider::Describe(TypeBuilder& t) { Collider::Describe(t); }

void TilemapCollider::BuildShapes(ShapeBuilder& b) const {
    const TileGrid* grid = Object().Get<TileGrid>();
    if (!grid) {
        b.Fail("needs a TileGrid on the same object");
        return;
    }
    const float cell = grid->cellSize;
    // This form also rejects NaN. It comes before the degenerate check, so a bad cell size is
    // reported even on an object scaled to nothing.
    if (!(cell > 0.0f)) {
        b.Fail("the TileGrid's cellSize must be above 0 (got " + ShapeBuilder::Number(cell) + ")");
        return;
    }
    if (b.Degenerate()) return;
    const glm::vec2 s = b.Scale();
    // The object sits at the top-left corner of cell (0, 0); rows go down.
    for (const TileRect& r : MergeSolidCells(*grid)) {
        // Rows count down while y points up, hence the minus signs. With cell 0.5, a rectangle at
        // x 2, y 1, 3 wide and 2 high spans (1, -1.5) to (2.5, -0.5).
        const glm::vec2 lo(static_cast<float>(r.x) * cell, -static_cast<float>(r.y + r.height) * cell);
        const glm::vec2 hi(static_cast<float>(r.x + r.width) * cell, -static_cast<float>(r.y) * cell);
        if (!b.Box(((lo + hi) * 0.5f + offset) * s, (hi - lo) * 0.5f * s)) {
            b.Fail("the tiles are too small to simulate");
            return;
        }
    }
}

}  // namespace engine
