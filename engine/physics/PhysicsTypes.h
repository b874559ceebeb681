#pragma once

namespace engine {

class TypeRegistry;

/// Registers the physics behaviours: RigidBody and the collider types.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
