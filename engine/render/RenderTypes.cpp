/*
 * Enters the drawing behaviours into the given registry, each under a string key spelled like its
 * class. The key is a separate argument, so renaming a class in C++ does not by itself change its
 * registered name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<SkinLibrary>("SkinLibrary");
    registry.Register<TilemapRenderer>("TilemapRenderer");
}

}  // namespace engine
