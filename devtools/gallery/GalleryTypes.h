#pragma once

namespace engine {
class TypeRegistry;
}

namespace gallery {

/// Registers the behaviour types the Gallery scene names. The game registers its own
/// apart; whatever opens the Gallery registers both.
void RegisterGalleryTypes(engine::TypeRegistry& registry);

}  // namespace gallery
