/*
 * Registers the path's fields and makes enumerators that refer back to this path rather than
 * copying its points.
 */
#include "game/hazards/PathDefination.h"

namespace game {

void PathDefination::Describe(engine::TypeBuilder& t) {
    t.Field("points", &PathDefination::points);
    t.Field("direction", &PathDefination::direction);
}

PathPointEnumerator PathDefination::GetPoints() { return PathPointEnumerator(*this); }

}  // namespace game
