#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A line collider through `points` (terrain outlines, thin walls). An open line
/// collides from both sides; a closed `loop` is solid from the outside only.
class EdgeCollider : public Collider {
public:
    /// Local units, relative to the object plus `offset`.
    std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    /// Joins the last point back to the first.
    bool loop = false;

    static void Describe(TypeBuilder& t);
    void SetPoints(std::vector<glm::vec2> localPoints);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;
};

}  // namespace engine
