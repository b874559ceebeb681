#pragma once

namespace engine {

class TypeRegistry;

/// Registers the drawing behaviours (sprites, cameras, particles, skins, tilemaps).
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
