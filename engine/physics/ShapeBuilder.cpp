/*
 * Converts collider shapes from scaled local space to the body's frame and appends the valid ones
 * to the caller's list. The constructor splits the collider's matrix into an origin and two unit
 * axes, and ToBody uses them with the body's position and angle for each point. Box goes through
 * ConvexPolygon, which checks size and convexity and reports failure by its return value; Edges
 * records its reasons through Fail instead. The output list is held by reference, so it must
 * outlive the builder.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// Box2D welds polygon vertices closer than half a slop and refuses chain vertices
// closer than one; stay clear of both.
constexpr float kMinVertexGap = b2_linearSlop;
constexpr float kMinArea = 1e-6f;
constexpr float kMinRadius = 1e-4f;

// Twice the signed area of triangle abc: positive when the path turns left at b, zero when the
// three points are on one line.
float Cross(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace formula: positive for counter-clockwise, negative for clockwise. The square (0,0),
// (1,0), (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(const std::vector<b2Vec2>& p) {
    float area = 0.0f;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const b2Vec2& a = p[i];
        const b2Vec2& b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5f * area;
}

// Drops vertices that sit on top of their predecessor (and a closing duplicate).
void DropRepeats(std::vector<b2Vec2>& p, bool closed) {
    std::vector<b2Vec2> kept;
    kept.reserve(p.size());
    // The distance is taken from the last vertex kept, not the last one read, so a run of tiny
    // steps cannot slip through one by one.
    for (const b2Vec2& v : p)
        if (kept.empty() || b2Distance(kept.back(), v) >= kMinVertexGap) kept.push_back(v);
    if (closed)
        while (kept.size() > 1 && b2Distance(kept.front(), kept.back()) < kMinVertexGap) kept.pop_back();
    p.swap(kept);
}

bool Finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

ShapeBuilder::ShapeBuilder(const glm::mat4& colliderWorld, glm::vec2 scale, glm::vec2 bodyPosition, float bodyAngle,
                           std::vector<ShapeOutline>& out)
    : scale_(glm::abs(scale)), bodyPosition_(bodyPosition), cos_(std::cos(bodyAngle)), sin_(std::sin(bodyAngle)),
      out_(out) {
    origin_ = glm::vec2(colliderWorld[3]);
    glm::vec2 x(colliderWorld[0]);
    glm::vec2 y(colliderWorld[1]);
    float lx = glm::length(x), ly = glm::length(y);
    // Written as !(x > limit) so that NaN counts as degenerate too. It also keeps the divisions
    // below away from zero lengths.
    degenerate_ = !(lx > 1e-9f) || !(ly > 1e-9f) || !(scale_.x > 1e-9f) || !(scale_.y > 1e-9f);
    if (!degenerate_) {
        // Points arrive already multiplied by the scale's size, so the axes must have length 1 or
        // the scale would apply twice. The sign survives: a column (-2, 0) becomes (-1, 0), which
        // mirrors the shape.
        axisX_ = x / lx;
        axisY_ = y / ly;
    }
}

std::string ShapeBuilder::Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

b2Vec2 ShapeBuilder::ToBody(glm::vec2 q) const {
    // World position relative to the body, which the next line turns by minus the body's angle.
    // For a body at 90 degrees, w = (1, 0) becomes (0, -1).
    glm::vec2 w = origin_ + axisX_ * q.x + axisY_ * q.y - bodyPosition_;
    return b2Vec2(cos_ * w.x + sin_ * w.y, -sin_ * w.x + cos_ * w.y);
}

void ShapeBuilder::Fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
}

bool ShapeBuilder::Box(glm::vec2 center, glm::vec2 h) {
    return ConvexPolygon({center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y), center + glm::vec2(h.x, h.y),
                   center + glm::vec2(-h.x, h.y)});
}

void ShapeBuilder::Circle(glm::vec2 center, float radius) {
    if (degenerate_) return;
    ShapeOutline s;
    s.kind = ShapeOutline::Kind::Circle;
    s.center = ToBody(center);
    s.radius = radius;
    // The radius is used as given, so the caller must have scaled it. An unusable circle is
    // skipped without a recorded reason.
    if (!Finite(s.center) || !std::isfinite(radius) || radius < kMinRadius) return;
    out_.push_back(std::move(s));
}

bool ShapeBuilder::ConvexPolygon(const std::vector<glm::vec2>& points) {
    if (degenerate_) return false;
    std::vector<b2Vec2> p;
    p.reserve(points.size());
    for (const glm::vec2& q : points) {
        p.push_back(ToBody(q));
        if (!Finite(p.back())) return false;
    }
    DropRepeats(p, true);
    if (p.size() < 3 || p.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    float area = SignedArea(p);
    if (std::fabs(area) < kMinArea) return false;
    // The corner test below expects left turns, so a clockwise outline, such as a mirrored one, is
    // reversed first.
    if (area < 0.0f) std::reverse(p.begin(), p.end());
    // Each corner must turn left by more than a hair: a right turn means concave, and nearly zero
    // means three vertices on a line.
    for (std::size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= kMinArea * 0.01f) return false;
    // A fixed starting vertex, so that a mirrored box reads as the same box.
    auto first = std::min_element(p.begin(), p.end(), [](const b2Vec2& a, const b2Vec2& b) {
        return a.y < b.y - 1e-6f || (std::fabs(a.y - b.y) <= 1e-6f && a.x < b.x);
    });
    // ShapeOutline::Same compares vertices index by index, so the same box starting at another
    // corner would count as changed.
    std::rotate(p.begin(), first, p.end());
    ShapeOutline s;
    s.kind = ShapeOutline::Kind::Polygon;
    s.points = std::move(p);
    out_.push_back(std::move(s));
    return true;
}

void ShapeBuilder::Edges(const std::vector<glm::vec2>& points, bool loop) {
    if (degenerate_) return;
    std::vector<b2Vec2> p;
    p.reserve(points.size());
    for (const glm::vec2& q : points) {
        p.push_back(ToBody(q));
        if (!Finite(p.back())) {
            Fail("a point is not a finite number");
            return;
        }
    }
    DropRepeats(p, loop);
    if (!loop) {
        if (p.size() < 2) {
            Fail("an edge line needs at least 2 distinct points");
            return;
        }
        // Neighbouring points share an edge shape, so 4 points give 3 edges.
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            ShapeOutline s;
            s.kind = ShapeOutline::Kind::Edge;
            s.points = {p[i], p[i + 1]};
            out_.push_back(std::move(s));
        }
        return;
    }
    if (p.size() < 3) {
        Fail("a closed edge loop needs at least 3 distinct points");
        return;
    }
    float area = SignedArea(p);
    if (std::fabs(area) < kMinArea) {
        Fail("a closed edge loop must enclose an area");
        return;
    }
    // Box2D chains collide on the right of their direction: counter-clockwise
    // makes the loop solid from the outside.
    if (area < 0.0f) std::reverse(p.begin(), p.end());
    ShapeOutline s;
    s.kind = ShapeOutline::Kind::Loop;
    s.points = std::move(p);
    out_.push_back(std::move(s));
}

}  // namespace engine
