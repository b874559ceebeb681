#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/hazards/PathPointEnumerator.h"

namespace game {

/// A path of points for moving platforms and hazards. Followers travel it back and
/// forth through point enumerators, which all share the path's travel direction.
class PathDefination : public engine::Behaviour {
public:
    /// The path's points in order (their world positions count).
    std::vector<engine::Ref<engine::GameObject>> points;
    /// Current travel direction along `points`: 0 until an enumerator first
    /// advances, then +1 or -1. Written by the enumerators.
    int direction = 0;

    static void Describe(engine::TypeBuilder& t);

    /// A new enumerator over `points`; it shares `points` and `direction` with the path.
    PathPointEnumerator GetPoints();
};

}  // namespace game
