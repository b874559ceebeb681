#pragma once

#include <glm/glm.hpp>

namespace game {

/// The small vector steps the flying enemies steer with.
class FlightMath {
public:
    /// `v` scaled to length 1, or the zero vector when its length is 0.00001 or less.
    static glm::vec3 Normalize(const glm::vec3& v);
    static glm::vec2 Normalize(const glm::vec2& v);
    /// The point reached by moving from `current` straight towards `target` by at
    /// most `maxDistance` units; `target` itself when it is that near (or reached).
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
};

}  // namespace game
