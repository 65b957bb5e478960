// The game's random source repeats from a seed and stays inside the ranges it promises.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace quill {
namespace {

// Reseeds the shared generator on every call, so each list starts its sequence afresh whatever was
// drawn before. The order in which two calls inside one EXPECT run therefore does not matter.
std::vector<int> Draws(std::uint64_t seed, int count) {
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
}

TEST(RandomTest, ASeedRepeatsItsSequenceAndSeedsDiffer) {
    const auto first = Draws(42, 50);
    EXPECT_EQ(Draws(42, 50), first);
    EXPECT_NE(Draws(43, 50), first);
    EXPECT_NE(Draws(0, 50), first);
    // Depends on the line before it, which seeded with 0; the 50 draws since then must not change
    // the reported seed.
    EXPECT_EQ(Random::seed(), 0u);
    // The default seed is a seed like any other.
    EXPECT_EQ(Draws(Random::kDefaultSeed, 5), Draws(Random::kDefaultSeed, 5));
}

TEST(RandomTest, WholeNumbersCoverTheRangeWithoutItsEnd) {
    struct Case {
        int min, max;
    };
    Random::InitState(7);
    for (const Case c : {Case{0, 1}, Case{0, 3}, Case{-2, 2}, Case{5, 12}, Case{-2147483647 - 1, 2147483647}}) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            const int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min) << c.min << ".." << c.max;
            ASSERT_LT(r, c.max) << c.min << ".." << c.max;
            seen.insert(r);
        }
        // Widened before subtracting, because the full int range spans 4294967295 and would
        // overflow an int.
        const std::int64_t span = std::int64_t(c.max) - c.min;
        // Full coverage is asked only of small ranges. 4000 draws over 7 values, as in 5 to 12,
        // practically cannot miss one, but they could never fill the widest range.
        if (span <= 16) {
            EXPECT_EQ(std::int64_t(seen.size()), span) << c.min << ".." << c.max;
        }
    }
    // An empty or reversed range has only its start to give.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST(RandomTest, NumbersStayWithinBothBoundsInEitherOrder) {
    Random::InitState(11);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        // Reversed bounds still give the whole interval here, unlike the whole-number overload,
        // which returns its first argument for them.
        const float back = Random::Range(5.0f, -5.0f);
        ASSERT_GE(back, -5.0f);
        ASSERT_LE(back, 5.0f);
    }
    // The mean of 20000 even draws strays by about 0.002, so 0.02 leaves ample room yet still
    // catches a skewed source.
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace quill
