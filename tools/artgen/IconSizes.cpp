/*
 * Resizes the square launcher icon to each listed size and saves the results as PNG files.
 * SaveIconSizes walks IconSizes and hands each IconAtSize result to SavePng. An equal size is
 * copied, a whole-factor enlargement uses Image::Scaled, and other sizes, fractional enlargements
 * included, go through the box filter.
 */
#include "IconSizes.h"

#include <algorithm>
#include <cmath>

#include "PngFile.h"

namespace artgen {

std::vector<int> IconSizes() { return {16, 24, 32, 48, 64, 128, 256, 512}; }

Image IconAtSize(const Image& icon, int size) {
    const int from = icon.Width();
    if (size <= 0 || from <= 0) return Image();
    if (size == from) return icon;
    if (size > from && size % from == 0) return icon.Scaled(size / from);
    // Box filter: each target pixel averages the source area it covers.
    Image out(size, size);
    // Source pixels per target pixel: from 64 to 16 the step is 4, so target column 1 covers
    // source columns 4 to 7.
    const double step = static_cast<double>(from) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double x0 = x * step, x1 = (x + 1) * step, y0 = y * step, y1 = (y + 1) * step;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int sy = static_cast<int>(std::floor(y0)); sy < static_cast<int>(std::ceil(y1)); ++sy) {
                // Partly covered rows count by their overlap: at step 1.5, target row 0 takes
                // source row 0 fully and row 1 by half.
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
                for (int sx = static_cast<int>(std::floor(x0)); sx < static_cast<int>(std::ceil(x1)); ++sx) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx)));
                    const Rgba c = icon.Get(sx, sy);
                    const double wa = w * c.a;
                    r += wa * c.r;
                    g += wa * c.g;
                    b += wa * c.b;
                    a += wa;
                    area += w;
                }
            }
            // A fully transparent area leaves the pixel as it is and would otherwise divide by
            // zero.
            if (a <= 0.0 || area <= 0.0) continue;
            auto channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            out.Set(x, y, {channel(r / a), channel(g / a), channel(b / a), channel(a / area)});
        }
    }
    return out;
}

// Stops at the first failure; sizes already written stay on disk.
bool SaveIconSizes(const Image& icon, const std::filesystem::path& root, std::string& error) {
    for (int size : IconSizes()) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!SavePng(IconAtSize(icon, size), root / "icons" / folder / "emberleap.png", error)) return false;
    }
    return true;
}

}  // namespace artgen
