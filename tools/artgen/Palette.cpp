/*
 * Fixed colour table behind the Pal enum, and the bounds-tolerant lookup that shading ramps use.
 * Colour and PaletteName index the table directly by enum value, so they need a real entry, never
 * Pal::Count.
 */
#include "Palette.h"

#include <algorithm>

namespace artgen {

namespace {

struct Entry {
    const char* name;
    std::uint32_t rgb;
};

// Order must match Pal exactly, since position is the only link between them. A missing row would
// still compile and leave a zeroed entry with a null name at the end.
constexpr std::array<Entry, kPaletteSize> kEntries = {{
    {"ink", 0x1a0f14},    {"night", 0x2b1b26},  {"plum", 0x44293f},   {"violet", 0x4a2b6a},
    {"purple", 0x7a3d8c}, {"orchid", 0xb55fa8}, {"wine", 0x6e1f2b},   {"crimson", 0xa8283a},
    {"scarlet", 0xdc4a35}, {"orange", 0xec7d2c}, {"amber", 0xf7a83a}, {"gold", 0xffd565},
    {"cream", 0xfff1b5},  {"bark", 0x3b2418},   {"soil", 0x5e3b25},   {"clay", 0x8d5b34},
    {"sand", 0xc38d52},   {"pine", 0x1d3a2e},   {"moss", 0x2e5e3b},   {"leaf", 0x4f8c3c},
    {"lime", 0x8cc04a},   {"sprout", 0xcfe674}, {"abyss", 0x161f38},  {"deep", 0x263c63},
    {"sea", 0x3c6c96},    {"sky", 0x6ea8cc},    {"ice", 0xb6e3f0},    {"slate", 0x363340},
    {"stone", 0x56525f},  {"ash", 0x878391},    {"mist", 0xc3bfc9},   {"white", 0xfffaf0},
}};

}  // namespace

Rgba Colour(Pal p) { return Hex(kEntries[static_cast<std::size_t>(p)].rgb); }

const char* PaletteName(Pal p) { return kEntries[static_cast<std::size_t>(p)].name; }

Pal Ramp::At(int i) const {
    // Handled first because clamping to an upper bound of -1 is undefined. Otherwise, At(7) on
    // four steps gives step 3.
    if (steps_.empty()) {
        return Pal::Ink;
    }
    return steps_[static_cast<std::size_t>(std::clamp(i, 0, Size() - 1))];
}

}  // namespace artgen
