#include "engine/render/DrawnPose.h"

#include <cmath>

#include <glm/gtc/constants.hpp>


namespace engine {

DrawnPose DrawnPose::Of(const glm::vec2& a, const glm::vec2& b, const glm::vec3& position) {
    DrawnPose p;
    p.position = position;
    p.scale = {glm::length(a), glm::length(b)};
    p.mirrored = a.x * b.y - a.y * b.x < 0.0f;
    float radians = p.mirrored ? std::atan2(-b.x, b.y) : std::atan2(a.y, a.x);
    if (p.scale.x == 0.0f && p.scale.y == 0.0f) radians = 0.0f;
    p.angleDegrees = radians * 180.0f / glm::pi<float>();
    return p;
}

KeptPlacement KeptPlacement::Of(const glm::mat4& worldMatrix, const glm::vec3& position) {
    return {position, {worldMatrix[0][0], worldMatrix[0][1]}, {worldMatrix[1][0], worldMatrix[1][1]}};
}

DrawnPose DrawnPose::Between(const DrawnPose& from, const DrawnPose& to, float alpha) {
    DrawnPose p = to;
    p.position = from.position + (to.position - from.position) * alpha;
    if (from.mirrored != to.mirrored) return p;
    p.scale = from.scale + (to.scale - from.scale) * alpha;
    // The short way round: a saw passing 180 degrees keeps turning the same way.
    const float turn = std::remainder(to.angleDegrees - from.angleDegrees, 360.0f);
    p.angleDegrees = from.angleDegrees + turn * alpha;
    return p;
}

}  // namespace engine
