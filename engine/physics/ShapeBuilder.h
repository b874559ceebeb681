#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ShapeOutline.h"

namespace engine {

/// Places a collider's shapes in the frame of the body that carries it.
///
/// Colliders describe their shapes in their object's *scaled local* space: local
/// coordinates already multiplied by the size of the object's scale (`Scale()`).
/// The builder then applies the rest of the object's world matrix (rotation,
/// mirroring by a negative scale or a half turn about x or y, translation) and
/// expresses the result in the body's frame. So a mirrored character mirrors its
/// collider offsets while sizes stay positive.
class ShapeBuilder {
public:
    /// `colliderWorld`: the collider object's local-to-world matrix; `scale`: the
    /// size of its scale per axis; `bodyPosition` (world units) and `bodyAngle`
    /// (radians): the body's frame.
    ShapeBuilder(const glm::mat4& colliderWorld, glm::vec2 scale, glm::vec2 bodyPosition, float bodyAngle,
                 std::vector<ShapeOutline>& out);

    /// Size of the object's scale per axis (multiply local sizes by it).
    glm::vec2 Scale() const { return scale_; }
    /// True when the object is scaled to nothing along an axis: no shape can exist.
    bool Degenerate() const { return degenerate_; }

    /// An axis-aligned box (in scaled local space), `halfExtents` > 0. Returns
    /// false (and adds nothing) when it is too small to simulate.
    bool Box(glm::vec2 center, glm::vec2 halfExtents);
    void Circle(glm::vec2 center, float radius);
    /// A convex polygon of at most 8 vertices in either winding. Returns false (and
    /// adds nothing) when it is degenerate once placed (too small, collinear,
    /// concave or too many vertices).
    bool ConvexPolygon(const std::vector<glm::vec2>& points);
    /// A line of two-sided edges through `points`, or a closed loop (solid from the
    /// outside) when `loop` is set.
    void Edges(const std::vector<glm::vec2>& points, bool loop);

    /// Records why the collider cannot be built (the first reason is kept).
    void Fail(std::string reason);
    const std::string& Error() const { return error_; }

    /// A number as messages show it ("0.5", not "0.500000").
    static std::string Number(float value);

    /// A scaled-local point in the body's frame.
    b2Vec2 ToBody(glm::vec2 scaledLocal) const;

private:
    glm::vec2 origin_{0.0f};
    glm::vec2 axisX_{1.0f, 0.0f};
    glm::vec2 axisY_{0.0f, 1.0f};
    glm::vec2 scale_{1.0f};
    glm::vec2 bodyPosition_{0.0f};
    float cos_ = 1.0f;
    float sin_ = 0.0f;
    bool degenerate_ = false;
    std::vector<ShapeOutline>& out_;
    std::string error_;
};

}  // namespace engine
