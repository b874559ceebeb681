/*
 * Builds the three looks as plain colour data, each function returning a fresh HeroSkin by value.
 * The braces fill the struct in field order: name, flame, outline, face, cloak, scarf, legs,
 * boots. Since the ramps share a type, two swapped rows would still compile and only show up as
 * wrong colours.
 */
#include "HeroSkin.h"

namespace artgen {

HeroSkin EmberSkin() {
    return {"hero_ember",
            {Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream},
            Pal::Wine,
            {Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream},
            {Pal::Wine, Pal::Crimson, Pal::Scarlet},
            {Pal::Clay, Pal::Sand, Pal::Gold},
            {Pal::Night, Pal::Plum, Pal::Stone},
            {Pal::Bark, Pal::Soil, Pal::Clay}};
}

// The flame repeats White at its hot end to keep the same six steps as the ember ramp.
HeroSkin FrostSkin() {
    return {"hero_frost",
            {Pal::Deep, Pal::Sea, Pal::Sky, Pal::Ice, Pal::White, Pal::White},
            Pal::Abyss,
            {Pal::Sky, Pal::Ice, Pal::White, Pal::White},
            {Pal::Abyss, Pal::Deep, Pal::Sea},
            {Pal::Ash, Pal::Mist, Pal::White},
            {Pal::Night, Pal::Slate, Pal::Stone},
            {Pal::Slate, Pal::Stone, Pal::Ash}};
}

HeroSkin VerdantSkin() {
    return {"hero_verdant",
            {Pal::Moss, Pal::Leaf, Pal::Lime, Pal::Sprout, Pal::Cream, Pal::White},
            Pal::Pine,
            {Pal::Lime, Pal::Sprout, Pal::Cream, Pal::White},
            {Pal::Bark, Pal::Soil, Pal::Clay},
            {Pal::Moss, Pal::Leaf, Pal::Lime},
            {Pal::Night, Pal::Plum, Pal::Stone},
            {Pal::Pine, Pal::Moss, Pal::Leaf}};
}

}  // namespace artgen
