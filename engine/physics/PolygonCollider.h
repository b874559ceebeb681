#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A collider of any simple polygon outline (convex or not, any winding). It is
/// split into convex parts Box2D can take; an unusable outline (crossing sides, no
/// area, under 3 points) logs an error and builds nothing.
class PolygonCollider : public Collider {
public:
    /// Outline corners, local units, relative to the object plus `offset`.
    std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    static void Describe(TypeBuilder& t);
    void SetPoints(std::vector<glm::vec2> localPoints);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;
};

}  // namespace engine
