#pragma once

#include <cstdint>

namespace artgen {

/// One straight-alpha pixel, 8 bits a channel, in the byte order the PNGs use.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const Rgba&) const = default;
    constexpr bool Opaque() const { return a == 255; }
    constexpr bool Empty() const { return a == 0; }
    constexpr Rgba WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

/// 0xRRGGBB to an opaque pixel.
constexpr Rgba Hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

}  // namespace artgen
