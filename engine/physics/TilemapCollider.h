#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// Solid ground for the TileGrid on the same object: the solid cells are merged
/// into few rectangles (one fixture each), never one fixture per tile. Add the
/// TileGrid before this collider; after changing the grid's rows at run time, call
/// Rebuild().
class TilemapCollider : public Collider {
public:
    static void Describe(TypeBuilder& t);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;
};

}  // namespace engine
