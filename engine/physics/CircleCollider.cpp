/*
 * Supplies one circle to the collider base, its radius scaled when the fixtures are built.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <string>

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void CircleCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("radius", &CircleCollider::radius);
}

void CircleCollider::SetRadius(float localRadius) {
    radius = localRadius;
    Rebuild();
}

void CircleCollider::BuildShapes(ShapeBuilder& b) const {
    // The negated test also catches NaN.
    if (!(radius > 0.0f)) {
        b.Fail("radius must be above 0 (got " + ShapeBuilder::Number(radius) + ")");
        return;
    }
    if (b.Degenerate()) return;
    const glm::vec2 s = b.Scale();
    // Radius 0.5 at scale (2, 1) becomes 1, while the offset is still scaled per axis.
    b.Circle(offset * s, radius * std::max(s.x, s.y));
}

}  // namespace engine
