#pragma once

#include "Image.h"
#include "ShapeCanvas.h"
#include "Vec2.h"

#include <cstdint>

namespace artgen {

/// Lit from the top left, with `offset` added to the light (negative = in shadow).
inline ShapeCanvas::Style Lit(double offset = 0.0) { return {Shade::Sphere, 0.6 + offset, false}; }
/// Exactly shade step `step` of a ramp with `steps` entries.
inline ShapeCanvas::Style Step(int step, int steps) { return {Shade::Flat, (step + 0.5) / steps, false}; }
/// Bright at the core, dark at the rim.
inline ShapeCanvas::Style Glow(double offset = 0.0) { return {Shade::Glow, 0.6 + offset, false}; }

/// A vector of `length` at `degrees` in y-up space (0 = right, 90 = up).
Vec2 Polar(double degrees, double length);

/// Maps y-up character space (origin between the feet) into a frame.
struct Frame {
    double originX;
    double originY;
    Vec2 operator()(Vec2 q) const { return {originX + q.x, originY - q.y}; }
    Vec2 operator()(double x, double y) const { return {originX + x, originY - y}; }
};

/// Eats the picture away in a dithered, noisy pattern as `t` goes 0 to 1; pixels at
/// the eaten edge glow in `edge` — the death of the darkness creatures.
Image Dissolve(const Image& source, double t, Rgba edge, std::uint32_t seed);

/// Every opaque pixel pushed towards white by `amount` (0..1), snapped to the
/// palette: the white flash of a hit.
Image Flash(const Image& source, double amount);

/// The palette colour nearest to `c` (alpha kept).
Rgba NearestPaletteColour(Rgba c);

}  // namespace artgen
