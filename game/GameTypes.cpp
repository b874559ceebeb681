#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/persistence/GameEventsManager.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // persistence
    registry.Register<GameEventsManager>("GameEventsManager");
}

}  // namespace game
