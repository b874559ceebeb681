#pragma once

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class PathDefination;

/// Walks a path's points back and forth without end: 0, 1, ..., n-1, n-2, ..., 0,
/// 1, ... (each end visited once per turn). The index is the enumerator's own; the
/// direction lives on the path, so when one enumerator turns at an end, every other
/// enumerator of that path between the ends turns with it at its next advance.
class PathPointEnumerator {
public:
    explicit PathPointEnumerator(PathDefination& path);

    /// Moves to the next point. The first call fails (and every later one with it)
    /// when the path has no points; after that it always succeeds while the path
    /// lives and has points.
    bool MoveNext();
    /// The point being approached, or null (not advanced yet, finished, or the
    /// point's object was destroyed).
    engine::GameObject* Current() const;
    /// Position of the current point in the path's list.
    int Index() const { return index_; }

private:
    engine::Ref<PathDefination> path_;
    int index_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace game
