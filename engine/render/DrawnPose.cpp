/*
 * Reduces world transforms to the flat placement used for drawing and blends between two of them.
 * A kept placement is just a position and two axes, copied from a finished matrix or composed from
 * local values. Lengths and angles are worked out only when it is turned into a pose, and blending
 * then works on poses.
 */
#include "engine/render/DrawnPose.h"

#include <cmath>

#include <glm/gtc/constants.hpp>


namespace engine {

DrawnPose DrawnPose::Of(const glm::vec2& a, const glm::vec2& b, const glm::vec3& position) {
    DrawnPose p;
    p.position = position;
    p.scale = {glm::length(a), glm::length(b)};
    // A negative cross product means the axes are flipped. The angle is then read from the y axis,
    // so the flip counts as one of x: axes (-1, 0) and (0, 1) give angle 0, mirrored, not 180.
    p.mirrored = a.x * b.y - a.y * b.x < 0.0f;
    float radians = p.mirrored ? std::atan2(-b.x, b.y) : std::atan2(a.y, a.x);
    // Zeros can carry a minus sign, for which atan2 may return 180 degrees.
    if (p.scale.x == 0.0f && p.scale.y == 0.0f) radians = 0.0f;
    p.angleDegrees = radians * 180.0f / glm::pi<float>();
    return p;
}

KeptPlacement KeptPlacement::Of(const glm::mat4& worldMatrix, const glm::vec3& position) {
    return {position, {worldMatrix[0][0], worldMatrix[0][1]}, {worldMatrix[1][0], worldMatrix[1][1]}};
}

KeptPlacement KeptPlacement::Compose(const glm::mat4* parentWorld, const glm::vec3& localPosition,
                                     const glm::quat& localRotation, const glm::vec3& localScale,
                                     const glm::vec3& offset) {
    // The first two columns of the rotation matrix of `localRotation`, scaled: the
    // object's own x and y axes in its parent's space.
    const glm::quat& q = localRotation;
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxy = q.x * q.y, qxz = q.x * q.z, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    // Needs a unit quaternion. The z parts matter because a parent tilted about x or y turns them
    // into visible x and y.
    const glm::vec3 x = glm::vec3(1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy)) * localScale.x;
    const glm::vec3 y = glm::vec3(2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx)) * localScale.y;
    if (!parentWorld) return {localPosition + offset, {x.x, x.y}, {y.x, y.y}};
    const glm::mat4& p = *parentWorld;
    // Only the rows the picture uses of parent × local.
    const auto along = [&p](const glm::vec3& v) {
        return glm::vec2(p[0][0], p[0][1]) * v.x + glm::vec2(p[1][0], p[1][1]) * v.y + glm::vec2(p[2][0], p[2][1]) * v.z;
    };
    const glm::vec3 world = glm::vec3(p[0]) * localPosition.x + glm::vec3(p[1]) * localPosition.y +
                            glm::vec3(p[2]) * localPosition.z + glm::vec3(p[3]);
    return {world + offset, along(x), along(y)};
}

DrawnPose DrawnPose::Between(const DrawnPose& from, const DrawnPose& to, float alpha) {
    DrawnPose p = to;
    p.position = from.position + (to.position - from.position) * alpha;
    if (from.mirrored != to.mirrored) return p;
    p.scale = from.scale + (to.scale - from.scale) * alpha;
    // The short way round: a saw passing 180 degrees keeps turning the same way.
    const float turn = std::remainder(to.angleDegrees - from.angleDegrees, 360.0f);
    // From 170 to -170 the turn is 20, so halfway gives 180 and the end 190; the result is not
    // wrapped.
    p.angleDegrees = from.angleDegrees + turn * alpha;
    return p;
}

}  // namespace engine
