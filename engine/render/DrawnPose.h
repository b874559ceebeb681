#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// The 2D placement a thing is drawn with: world position (units), turn (degrees,
/// counter-clockwise), scale per axis and whether it is mirrored (a negative x
/// scale, a half turn about y). The renderer keeps one per game frame to draw in
/// between.
struct DrawnPose {
    glm::vec3 position{0.0f};
    float angleDegrees = 0.0f;
    glm::vec2 scale{1.0f};
    bool mirrored = false;

    /// The turn, scale and mirroring of a world matrix whose 2D axes are `xAxis` and
    /// `yAxis`, at `position`.
    static DrawnPose Of(const glm::vec2& xAxis, const glm::vec2& yAxis, const glm::vec3& position);
    /// `alpha` (0..1) of the way from `from` to `to`: position and scale straight, the
    /// angle the short way round. Across a change of mirroring the turn and scale are
    /// `to`'s (a flip is not something to blend).
    static DrawnPose Between(const DrawnPose& from, const DrawnPose& to, float alpha);
};

/// A drawing component's placement as a game frame left it, kept cheaply (it is
/// taken for every component every game frame): the position drawn and the 2D axes
/// of the world matrix, read as a DrawnPose only when drawn.
struct KeptPlacement {
    glm::vec3 position{0.0f};
    glm::vec2 xAxis{1.0f, 0.0f};
    glm::vec2 yAxis{0.0f, 1.0f};

    /// The axes of `worldMatrix`, drawn at `position`.
    static KeptPlacement Of(const glm::mat4& worldMatrix, const glm::vec3& position);
    /// The placement of an object with these local values under a parent whose world
    /// matrix is `parentWorld` (null = at the root), drawn `offset` (units) away from
    /// its world position. The same as Of(its world matrix, ...) without forming the
    /// object's own matrix: only the two drawn axes and the position are worked out.
    static KeptPlacement Compose(const glm::mat4* parentWorld, const glm::vec3& localPosition,
                                 const glm::quat& localRotation, const glm::vec3& localScale,
                                 const glm::vec3& offset);
    DrawnPose Pose() const { return DrawnPose::Of(xAxis, yAxis, position); }
};

}  // namespace engine
