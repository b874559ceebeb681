#include "game/hazards/PathPointEnumerator.h"

#include "game/hazards/PathDefination.h"

namespace game {

PathPointEnumerator::PathPointEnumerator(PathDefination& path) : path_(&path) {}

bool PathPointEnumerator::MoveNext() {
    if (ended_) return false;
    PathDefination* path = path_.Get();
    const int n = path ? static_cast<int>(path->points.size()) : 0;
    if (n == 0) {
        // No points to walk (or the path went away): the enumeration is over.
        ended_ = true;
        return false;
    }
    if (!started_) {
        started_ = true;
        path->direction = 1;
        index_ = 0;
        return true;
    }
    if (n != 1) {
        if (index_ <= 0)
            path->direction = 1;
        else if (index_ >= n - 1)
            path->direction = -1;
        index_ += path->direction;
    }
    // The list may have shrunk since the last advance; stay on a real point.
    if (index_ > n - 1) index_ = n - 1;
    if (index_ < 0) index_ = 0;
    return true;
}

engine::GameObject* PathPointEnumerator::Current() const {
    const PathDefination* path = path_.Get();
    if (!started_ || ended_ || !path) return nullptr;
    if (index_ < 0 || index_ >= static_cast<int>(path->points.size())) return nullptr;
    return path->points[index_].Get();
}

}  // namespace game
