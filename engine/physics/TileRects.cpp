/*
 * Merges solid grid cells into rectangles in one pass from the top row down, carrying the
 * rectangles that can still grow from row to row.
 */
#include "engine/physics/TileRects.h"

#include "engine/scene/TileGrid.h"

namespace engine {

std::vector<TileRect> MergeSolidCells(const TileGrid& grid) {
    std::vector<TileRect> done;
    std::vector<TileRect> open;  // rectangles that reach the previous row
    std::vector<TileRect> next;
    const int width = grid.Width();
    for (int y = 0; y < grid.Height(); ++y) {
        next.clear();
        for (int x = 0; x < width;) {
            if (!grid.IsSolid(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width && grid.IsSolid(x, y)) ++x;
            TileRect run{start, y, x - start, 1};
            // Runs in one row never overlap, so at most one open rectangle can match. Rows "##",
            // "##", "#." give a 2x2 block and then a separate 1x1.
            for (auto it = open.begin(); it != open.end(); ++it)
                if (it->x == run.x && it->width == run.width) {
                    run.y = it->y;
                    run.height = it->height + 1;
                    open.erase(it);
                    break;
                }
            next.push_back(run);
        }
        // What is left in open found no matching run in this row and can no longer grow.
        done.insert(done.end(), open.begin(), open.end());
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

}  // namespace engine
