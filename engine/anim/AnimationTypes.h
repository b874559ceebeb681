#pragma once

namespace engine {

class TypeRegistry;

/// Registers the animation behaviours (the animation controller).
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
