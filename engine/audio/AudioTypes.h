#pragma once

namespace engine {

class TypeRegistry;

/// Registers the audio behaviour types that data files may name.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
