#pragma once

#include "Rgba.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace artgen {

/// The game's fixed 32-colour palette. Every opaque pixel of every picture is one of
/// these; only alpha (soft particles, fog, glows) adds in-between values.
enum class Pal : std::uint8_t {
    Ink, Night, Plum, Violet, Purple, Orchid,
    Wine, Crimson, Scarlet, Orange, Amber, Gold, Cream,
    Bark, Soil, Clay, Sand,
    Pine, Moss, Leaf, Lime, Sprout,
    Abyss, Deep, Sea, Sky, Ice,
    Slate, Stone, Ash, Mist, White,
    Count
};

constexpr std::size_t kPaletteSize = static_cast<std::size_t>(Pal::Count);

/// The colour of a palette entry.
Rgba Colour(Pal p);

/// The palette entry's display name (for the style guide and previews).
const char* PaletteName(Pal p);

/// An ordered run of palette entries from dark to light: how one material shades.
class Ramp {
public:
    Ramp() = default;
    Ramp(std::initializer_list<Pal> steps) : steps_(steps) {}

    int Size() const { return static_cast<int>(steps_.size()); }
    /// Step `i`, clamped into the ramp.
    Pal At(int i) const;
    Rgba ColourAt(int i) const { return Colour(At(i)); }

private:
    std::vector<Pal> steps_;
};

}  // namespace artgen
