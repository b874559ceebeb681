/*
 * Per-pixel effects that build a new image and leave the source as it was, plus the angle helper
 * for placing shapes. Dissolve drops pixels by a noise threshold. Flash blends towards white and
 * sends each blend through NearestPaletteColour, so its result stays within the palette.
 */
#include "PaintKit.h"

#include "Noise.h"
#include "Palette.h"

#include <cmath>

namespace artgen {

Vec2 Polar(double degrees, double length) {
    const double r = degrees * kPi / 180.0;
    return {std::cos(r) * length, std::sin(r) * length};
}

Image Dissolve(const Image& source, double t, Rgba edge, std::uint32_t seed) {
    Image out(source.Width(), source.Height());
    // The test depends on position, seed and t, not on the picture, so with one seed a pixel eaten
    // at 0.2 is still eaten at 0.45.
    auto eaten = [&](int x, int y) {
        const double n = 0.6 * ValueNoise(x / 3.0, y / 3.0, 0, 0, seed) + 0.4 * Bayer4(x, y);
        return n < t;
    };
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            const Rgba c = source.Get(x, y);
            if (c.Empty() || eaten(x, y)) {
                continue;
            }
            const bool border = eaten(x - 1, y) || eaten(x + 1, y) || eaten(x, y - 1) || eaten(x, y + 1);
            out.Set(x, y, border && t > 0.0 ? edge.WithAlpha(c.a) : c);
        }
    }
    return out;
}

Rgba NearestPaletteColour(Rgba c) {
    Rgba best{};
    // Minus one means nothing has been compared yet; on equal distance the earlier palette entry
    // wins.
    long bestD = -1;
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        const Rgba p = Colour(static_cast<Pal>(i));
        const long dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best.WithAlpha(c.a);
}

Image Flash(const Image& source, double amount) {
    Image out(source.Width(), source.Height());
    const Rgba w = Colour(Pal::White);
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            const Rgba c = source.Get(x, y);
            if (c.Empty()) continue;
            // Ink is copied unchanged, so dark outlines survive even at amount 1.
            if (c == Colour(Pal::Ink)) {
                out.Set(x, y, c);
                continue;
            }
            auto mix = [&](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * amount); };
            out.Set(x, y, NearestPaletteColour({mix(c.r, w.r), mix(c.g, w.g), mix(c.b, w.b), c.a}));
        }
    }
    return out;
}

}  // namespace artgen
