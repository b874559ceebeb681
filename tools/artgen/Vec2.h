#pragma once

#include <cmath>

namespace artgen {

/// A point or offset in picture pixels (x right, y down).
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    double Length() const { return std::sqrt(x * x + y * y); }
    /// Rotated by `degrees`, clockwise on screen (y points down).
    Vec2 Rotated(double degrees) const {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 Lerp(Vec2 a, Vec2 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

constexpr double kPi = 3.14159265358979323846;

}  // namespace artgen
