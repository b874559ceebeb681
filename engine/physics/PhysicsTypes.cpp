/*
 * Enters RigidBody and the six collider classes in the given TypeRegistry.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TilemapCollider.h"

namespace engine {

// Each string equals its class name, and bodyless lookups by text depend on it, so renaming a
// class here leaves the string to be kept in step by hand.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<RigidBody>("RigidBody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CircleCollider>("CircleCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<PolygonCollider>("PolygonCollider");
    registry.Register<EdgeCollider>("EdgeCollider");
    registry.Register<TilemapCollider>("TilemapCollider");
}

}  // namespace engine
