/*
 * Supplies a rectangle to the collider base, scaling the local size and offset when the fixtures
 * are built.
 */
#include "engine/physics/BoxCollider.h"

#include <string>

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("size", &BoxCollider::size);
}

void BoxCollider::SetSize(glm::vec2 localSize) {
    size = localSize;
    Rebuild();
}

void BoxCollider::BuildShapes(ShapeBuilder& b) const {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        b.Fail("size must be above 0 on both axes (got " + ShapeBuilder::Number(size.x) + ", " + ShapeBuilder::Number(size.y) + ")");
        return;
    }
    if (b.Degenerate()) return;
    const glm::vec2 s = b.Scale();
    // Box takes half extents: size (1, 1) at scale (2, 1) gives (1, 0.5).
    if (!b.Box(offset * s, size * s * 0.5f)) b.Fail("the box is too small to simulate");
}

}  // namespace engine
