#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Seedable source of random numbers for gameplay (spawn points, flight times,
/// texture offsets). The same seed always gives the same sequence, so replays and
/// tests are repeatable. Not thread-safe: one per world, used on the main thread.
class Random {
public:
    explicit Random(std::uint64_t seed);

    /// Restarts the sequence; all 64 bits of `seed` count.
    void Seed(std::uint64_t seed);

    /// A uniform integer in [minInclusive, maxExclusive); minInclusive when
    /// maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);

    /// A uniform float between the two bounds, both included. The bounds may come in
    /// either order; equal bounds give that value.
    float Range(float minInclusive, float maxInclusive);

    /// A uniform float in [0, 1], both ends included.
    float Value();

    /// 32 uniformly random bits (for identifiers).
    std::uint32_t NextBits();

private:
    std::mt19937 engine_;
};

}  // namespace engine
