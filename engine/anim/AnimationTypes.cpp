/*
 * Makes Animator known to the type registry under the name "Animator".
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) { registry.Register<Animator>("Animator"); }

}  // namespace engine
