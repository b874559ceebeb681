#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A circle collider, centred on the object plus `offset`. Under a non-uniform
/// scale it stays round, with the larger of the two scales.
class CircleCollider : public Collider {
public:
    /// Local units (> 0).
    float radius = 0.5f;

    static void Describe(TypeBuilder& t);
    void SetRadius(float localRadius);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;
};

}  // namespace engine
