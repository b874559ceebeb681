#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
// Value() draws 24 bits: exactly as many as a float's significand holds, so every
// step of the grid, 0 and 1 included, is a distinct float.
constexpr std::uint32_t kValueSteps = (1u << 24) - 1u;
}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    // mt19937 takes a 32-bit seed; a seed sequence of both halves keeps seeds that
    // differ only in their upper bits apart.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(sequence);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // std::lerp is exact at both ends and never leaves the interval.
    return std::lerp(minInclusive, maxInclusive, Value());
}

float Random::Value() { return static_cast<float>(NextBits() >> 8) / static_cast<float>(kValueSteps); }

std::uint32_t Random::NextBits() { return static_cast<std::uint32_t>(engine_()); }

}  // namespace engine
