/*
 * Compares stored shape outlines and turns them into Box2D fixtures. SameShapes checks two lists
 * pairwise through Same, so a caller can tell whether rebuilt geometry really differs, and
 * CreateFixture picks the Box2D shape class that fits the outline's kind.
 */
#include "engine/physics/ShapeOutline.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kSame = 1e-5f;
bool Near(const b2Vec2& a, const b2Vec2& b) { return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame; }
}  // namespace

bool ShapeOutline::Same(const ShapeOutline& other) const {
    if (kind != other.kind || points.size() != other.points.size()) return false;
    // Circles keep their geometry in center and radius, not in points. Radii 0.5 and 0.500005
    // count as the same.
    if (kind == Kind::Circle) return Near(center, other.center) && std::fabs(radius - other.radius) <= kSame;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!Near(points[i], other.points[i])) return false;
    return true;
}

// The definition is taken by value, so setting its shape leaves the caller's copy alone. Box2D
// clones the shape when it creates the fixture, which is why a local one is enough.
b2Fixture* ShapeOutline::CreateFixture(b2Body& body, b2FixtureDef def) const {
    switch (kind) {
        case Kind::Polygon: {
            b2PolygonShape shape;
            shape.Set(points.data(), static_cast<int32>(points.size()));
            def.shape = &shape;
            return body.CreateFixture(&def);
        }
        case Kind::Circle: {
            b2CircleShape shape;
            shape.m_p = center;
            shape.m_radius = radius;
            def.shape = &shape;
            return body.CreateFixture(&def);
        }
        case Kind::Edge: {
            b2EdgeShape shape;
            shape.SetTwoSided(points[0], points[1]);
            def.shape = &shape;
            return body.CreateFixture(&def);
        }
        case Kind::Loop: {
            b2ChainShape shape;
            shape.CreateLoop(points.data(), static_cast<int32>(points.size()));
            def.shape = &shape;
            return body.CreateFixture(&def);
        }
    }
    return nullptr;
}

bool SameShapes(const std::vector<ShapeOutline>& a, const std::vector<ShapeOutline>& b) {
    if (a.size() != b.size()) return false;
    // Order matters: the same shapes listed in another order count as different.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].Same(b[i])) return false;
    return true;
}

}  // namespace engine
