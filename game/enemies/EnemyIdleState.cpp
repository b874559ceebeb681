/*
 * Gives the marker behaviour an empty type description, with no fields or operations.
 */
#include "game/enemies/EnemyIdleState.h"

namespace game {

void EnemyIdleState::Describe(engine::TypeBuilder&) {}

}  // namespace game
