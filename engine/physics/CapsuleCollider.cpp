/*
 * Builds a capsule from up to three shapes, a middle box and two end circles, all in scaled local
 * space. Settings are checked before any shape is added, and unusable ones are reported through
 * the builder.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void CapsuleCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("size", &CapsuleCollider::size);
    t.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetSize(glm::vec2 localSize) {
    size = localSize;
    Rebuild();
}

void CapsuleCollider::BuildShapes(ShapeBuilder& b) const {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        b.Fail("size must be above 0 on both axes (got " + ShapeBuilder::Number(size.x) + ", " + ShapeBuilder::Number(size.y) + ")");
        return;
    }
    const bool vertical = direction == "vertical";
    if (!vertical && direction != "horizontal") {
        b.Fail("direction must be \"vertical\" or \"horizontal\" (got \"" + direction + "\")");
        return;
    }
    if (b.Degenerate()) return;
    const glm::vec2 s = b.Scale();
    const glm::vec2 scaled = size * s;
    const glm::vec2 center = offset * s;
    const float radius = 0.5f * std::min(scaled.x, scaled.y);
    // Half the distance between the end centres. Size (0.5, 1) standing at scale 1 gives radius
    // 0.25 and half 0.25, so the ends reach 0.5 from the centre.
    const float half = 0.5f * (vertical ? scaled.y : scaled.x) - radius;
    // No straight part is left, also when the long side runs across the direction: a vertical (2,
    // 1) becomes a circle of radius 0.5.
    if (half <= 1e-4f) {
        b.Circle(center, radius);
        return;
    }
    const glm::vec2 axis = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
    // Box2D pads polygons with a skin; narrow the middle by it so the sides are
    // flush with the round ends.
    const float side = radius > 2.0f * b2_polygonRadius ? radius - b2_polygonRadius : radius;
    const glm::vec2 halfExtents = vertical ? glm::vec2(side, half) : glm::vec2(half, side);
    // The box goes first, so a failure returns before either end circle is added.
    if (!b.Box(center, halfExtents)) {
        b.Fail("the capsule is too small to simulate");
        return;
    }
    b.Circle(center + axis * half, radius);
    b.Circle(center - axis * half, radius);
}

}  // namespace engine
