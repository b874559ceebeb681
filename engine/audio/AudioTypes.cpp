/*
 * Makes AudioChannel available to the type registry under the name "AudioChannel".
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioChannel.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) { registry.Register<AudioChannel>("AudioChannel"); }

}  // namespace engine
