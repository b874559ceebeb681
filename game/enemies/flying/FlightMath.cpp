/*
 * Stateless vector helpers that handle zero-length input without dividing by zero.
 */
#include "game/enemies/flying/FlightMath.h"

namespace game {

namespace {
constexpr float kShortest = 0.00001f;
}  // namespace

glm::vec3 FlightMath::Normalize(const glm::vec3& v) {
    const float length = glm::length(v);
    // Very short vectors have no reliable direction and would divide by almost 0.
    return length > kShortest ? v / length : glm::vec3(0.0f);
}

glm::vec2 FlightMath::Normalize(const glm::vec2& v) {
    const float length = glm::length(v);
    return length > kShortest ? v / length : glm::vec2(0.0f);
}

glm::vec3 FlightMath::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 to = target - current;
    const float distance = glm::length(to);
    // The zero test comes first so that a negative maxDistance cannot lead to a division by 0.
    if (distance == 0.0f || distance <= maxDistance) return target;
    return current + to / distance * maxDistance;
}

}  // namespace game
