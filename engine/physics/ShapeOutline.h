#pragma once

#include <vector>

#include <box2d/box2d.h>

namespace engine {

/// One Box2D shape of a collider, in the local frame of the body that carries it
/// (world units). Colliders keep the list they built so that a transform change can
/// tell whether the fixtures really need to be made again.
struct ShapeOutline {
    enum class Kind { Polygon, Circle, Edge, Loop };
    Kind kind = Kind::Polygon;
    /// Polygon: convex, counter-clockwise, starting at the lowest-leftmost vertex.
    /// Edge: the two end points (two-sided). Loop: counter-clockwise chain.
    std::vector<b2Vec2> points;
    /// Circle centre.
    b2Vec2 center{0.0f, 0.0f};
    /// Circle radius.
    float radius = 0.0f;

    /// Same kind and geometry within a hair (1e-5 units).
    bool Same(const ShapeOutline& other) const;
    /// Fills `def.shape` with this geometry and creates the fixture on `body`.
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef def) const;
};

/// Whether two shape lists describe the same fixtures.
bool SameShapes(const std::vector<ShapeOutline>& a, const std::vector<ShapeOutline>& b);

}  // namespace engine
