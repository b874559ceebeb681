/*
 * Feeds a list of local points to the shape builder as one chain of edges, open or closed;
 * SetPoints replaces the list and asks for a rebuild.
 */
#include "engine/physics/EdgeCollider.h"

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void EdgeCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("points", &EdgeCollider::points);
    t.Field("loop", &EdgeCollider::loop);
}

void EdgeCollider::SetPoints(std::vector<glm::vec2> localPoints) {
    points = std::move(localPoints);
    Rebuild();
}

void EdgeCollider::BuildShapes(ShapeBuilder& b) const {
    if (b.Degenerate()) return;
    const glm::vec2 s = b.Scale();
    std::vector<glm::vec2> line;
    line.reserve(points.size());
    // The offset is added before scaling and so is scaled too: point 1 with offset 1 at scale 2
    // lands at 4.
    for (const glm::vec2& p : points) line.push_back((p + offset) * s);
    b.Edges(line, loop);
}

}  // namespace engine
