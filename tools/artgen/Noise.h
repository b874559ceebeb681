#pragma once

#include <cstdint>

namespace artgen {

/// Hash of integer coordinates to [0, 1): the basis of all textures.
double Hash2(int x, int y, std::uint32_t seed);

/// Smooth value noise in [0, 1) that repeats every `periodX` cells horizontally and
/// `periodY` vertically (a period of 0 means it does not repeat on that axis). Tiling
/// backgrounds and tiles use periods that divide their size so no seam shows.
double ValueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);

/// Sum of `octaves` layers of ValueNoise, each at twice the frequency and half the
/// weight; periods double along with the frequency so tiling is kept. Result in [0, 1).
double Fractal(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed);

/// Threshold of the 4x4 ordered-dither matrix at a pixel, in (0, 1).
double Bayer4(int x, int y);

/// True where a blend factor `t` in [0, 1] should take the second colour under
/// ordered dithering: gives the soft, patterned gradients of the backgrounds.
bool DitherPick(double t, int x, int y);

}  // namespace artgen
