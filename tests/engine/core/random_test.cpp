/*
 * Checks the seeded random generator: equal seeds repeat a sequence, reseeding restarts it, and
 * drawn values respect their bounds. Integer ranges leave out the upper bound, while float ranges
 * may include it and accept their bounds in either order. Every generator has a fixed seed, so a
 * run that passes will pass again with the same generator.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

using engine::Random;

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(1234);
    Random b(1234);
    for (int i = 0; i < 100; ++i) {
        // Range and Value are drawn in turn, so both must also advance the two generators equally.
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Value(), b.Value());
    }
}

TEST(RandomTest, SeedRestartsTheSequence) {
    Random random(5);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(random.Range(0, 1 << 30));
    random.Seed(5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.Range(0, 1 << 30), first[i]) << i;
}

TEST(RandomTest, SeedsThatDifferOnlyInTheUpperBitsGiveDifferentSequences) {
    Random low(7);
    // Both seeds have the same low 32 bits, so cutting the seed to 32 bits would make the
    // sequences equal.
    Random high(7 + (std::uint64_t{1} << 40));
    int same = 0;
    for (int i = 0; i < 20; ++i) same += low.NextBits() == high.NextBits() ? 1 : 0;
    EXPECT_LT(same, 20);
}

struct IntRangeCase {
    int min;
    int max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

// Covers a range with one possible result, the full int range, whose width of 2^32 - 1 does not
// fit in an int, and short ranges at both ends of int.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{-3, 3}, IntRangeCase{0, 2},
                                           IntRangeCase{INT_MIN, INT_MAX}, IntRangeCase{INT_MAX - 2, INT_MAX},
                                           IntRangeCase{INT_MIN, INT_MIN + 2}));

TEST_P(RandomIntRangeTest, StaysInsideAndNeverReturnsTheUpperBound) {
    const auto [min, max] = GetParam();
    Random random(99);
    for (int i = 0; i < 5000; ++i) {
        const int value = random.Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
    }
}

TEST(RandomTest, SmallIntRangeReachesEveryValue) {
    Random random(3);
    std::set<int> seen;
    // Six values over 1000 draws: the chance of missing one is negligible.
    for (int i = 0; i < 1000; ++i) seen.insert(random.Range(-3, 3));
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST(RandomTest, EmptyOrReversedIntRangeGivesTheMinimum) {
    Random random(11);
    // Taken as an unsigned width, 3 - 5 would be 4294967294 and look like a huge range instead of
    // an empty one.
    for (const auto& [min, max] : std::vector<std::pair<int, int>>{{5, 5}, {5, 3}, {0, INT_MIN}, {INT_MAX, 0}}) {
        EXPECT_EQ(random.Range(min, max), min) << min << ", " << max;
    }
}

struct FloatRangeCase {
    float min;
    float max;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

// Includes reversed bounds, equal bounds and a span close to the largest float.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.4f, 1.2f}, FloatRangeCase{-1.0f, 1.0f},
                                           FloatRangeCase{-5.5f, -5.25f}, FloatRangeCase{1.2f, 0.4f},
                                           FloatRangeCase{1e-30f, 3e38f}, FloatRangeCase{2.5f, 2.5f}));

TEST_P(RandomFloatRangeTest, StaysBetweenTheBoundsInEitherOrder) {
    const auto [a, b] = GetParam();
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    Random random(17);
    for (int i = 0; i < 5000; ++i) {
        const float value = random.Range(a, b);
        ASSERT_GE(value, low);
        ASSERT_LE(value, high);
    }
}

TEST(RandomTest, ValueCoversTheUnitInterval) {
    Random random(23);
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // An even spread puts about 200 of the 20000 draws in each outer hundredth.
    EXPECT_LT(smallest, 0.01f);
    EXPECT_GT(largest, 0.99f);
}

}  // namespace
