#pragma once

#include <cstdint>

namespace artgen {

/// Fixed-seed pseudo-random numbers (SplitMix64): the same seed gives the same
/// sequence on every run and every machine, which keeps the generated files identical.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    /// Uniform in [0, 1).
    double Unit();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    /// Uniform integer in [lo, hi] (both included).
    int Int(int lo, int hi);
    bool Chance(double p) { return Unit() < p; }

private:
    std::uint64_t state_;
};

}  // namespace artgen
