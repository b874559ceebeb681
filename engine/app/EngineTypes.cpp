#include "engine/app/EngineTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/TileGrid.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Register<TileGrid>("TileGrid");
}

}  // namespace engine
