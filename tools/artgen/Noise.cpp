/*
 * Makes repeatable textures from integer hashing, with no stored state. ValueNoise blends the
 * hashes of the four grid corners around a point, Fractal sums several such layers, and DitherPick
 * compares a smooth factor with the Bayer4 threshold to give a pixel pattern.
 */
#include "Noise.h"

#include <cmath>

namespace artgen {

double Hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27d4eb2du;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The top 24 bits divided by 2^24 stay below 1.
    return static_cast<double>(h >> 8) * (1.0 / 16777216.0);
}

namespace {

int Wrap(int v, int period) {
    if (period <= 0) {
        return v;
    }
    // The remainder keeps its sign: -1 with period 8 gives -1, then 7.
    const int m = v % period;
    return m < 0 ? m + period : m;
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

double ValueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
    // Floor, not a cast, so that -0.25 falls in cell -1 with fraction 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const double a = Hash2(x0, y0, seed);
    const double b = Hash2(x1, y0, seed);
    const double c = Hash2(x0, y1, seed);
    const double d = Hash2(x1, y1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double Fractal(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    // Needs at least one octave, or the final division is 0 by 0. Two octaves weigh 0.5 and 0.25
    // and are divided by 0.75.
    for (int o = 0; o < octaves; ++o) {
        sum += weight * ValueNoise(x, y, periodX, periodY, seed + static_cast<std::uint32_t>(o) * 101u);
        total += weight;
        x *= 2.0;
        y *= 2.0;
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

double Bayer4(int x, int y) {
    static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step keeps thresholds between 0.03125 and 0.96875, so t = 0 picks nowhere and t = 1
    // everywhere. Masking with 3 also works for negative coordinates.
    return (kMatrix[y & 3][x & 3] + 0.5) / 16.0;
}

bool DitherPick(double t, int x, int y) { return t > Bayer4(x, y); }

}  // namespace artgen
