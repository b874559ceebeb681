#pragma once

namespace engine {
class TypeRegistry;
}

namespace app {

/// Registers every behaviour type the executable's scenes may name: the game's, and
/// then the development scenes' (the art Gallery), which the game library leaves out.
void RegisterSceneTypes(engine::TypeRegistry& registry);

}  // namespace app
