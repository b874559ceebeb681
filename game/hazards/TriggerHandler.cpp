/*
 * Registers nothing, as the type has no data to load.
 */
#include "game/hazards/TriggerHandler.h"

namespace game {

void TriggerHandler::Describe(engine::TypeBuilder&) {}

}  // namespace game
