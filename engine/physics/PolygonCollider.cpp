/*
 * Turns an outline into Box2D polygons: BuildShapes scales the corners, cuts the outline into
 * convex pieces and hands those to the ShapeBuilder, which places them in the body's frame.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/physics/ConvexSplit.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void PolygonCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("points", &PolygonCollider::points);
}

void PolygonCollider::SetPoints(std::vector<glm::vec2> localPoints) {
    points = std::move(localPoints);
    Rebuild();
}

void PolygonCollider::BuildShapes(ShapeBuilder& b) const {
    // Scaled to nothing ends quietly here, before the Fail calls below can report it.
    if (b.Degenerate()) return;
    const glm::vec2 s = b.Scale();
    std::vector<glm::vec2> outline;
    outline.reserve(points.size());
    // The offset is in local units too, so it is added before scaling: point (0.5, 0.5), offset
    // (1, 0) and scale (2, 1) give (3, 0.5).
    for (const glm::vec2& p : points) outline.push_back((p + offset) * s);
    std::vector<std::vector<glm::vec2>> pieces;
    if (std::string err = SplitIntoConvex(outline, pieces); !err.empty()) {
        b.Fail(err);
        return;
    }
    for (const auto& piece : pieces)
        if (!b.ConvexPolygon(piece)) {
            b.Fail("a part of the polygon is too small or thin to simulate");
            return;
        }
}

}  // namespace engine
