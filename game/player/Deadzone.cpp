#include "game/player/Deadzone.h"

namespace game {

// No fields and no operations: scenes only carry it as a marker.
void Deadzone::Describe(engine::TypeBuilder&) {}

}  // namespace game
