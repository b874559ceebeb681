#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A rectangle collider, centred on the object plus `offset`.
class BoxCollider : public Collider {
public:
    /// Width and height, local units (> 0).
    glm::vec2 size{1.0f, 1.0f};

    static void Describe(TypeBuilder& t);
    void SetSize(glm::vec2 localSize);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;
};

}  // namespace engine
