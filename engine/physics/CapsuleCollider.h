#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule collider: a box with round ends, standing ("vertical") or lying
/// ("horizontal"). The round ends take the smaller of width and height as their
/// diameter; a capsule as wide as it is long is a circle.
class CapsuleCollider : public Collider {
public:
    /// Width and height, local units (> 0).
    glm::vec2 size{0.5f, 1.0f};
    /// "vertical" or "horizontal".
    std::string direction = "vertical";

    static void Describe(TypeBuilder& t);
    void SetSize(glm::vec2 localSize);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;
};

}  // namespace engine
