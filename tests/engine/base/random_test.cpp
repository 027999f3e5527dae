/*
 * Checks the random generator for exact repeatability, range limits and rough evenness, then
 * checks that the shared game and cosmetic streams are independent. Seeds are fixed, so even the
 * statistical checks give the same result on each run. Drawing a number advances the generator,
 * which is why streams are reseeded before they are compared from the start.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace eng {
namespace {

std::vector<std::uint32_t> draw(Random& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next_u32());
    return out;
}

TEST(Random, MatchesThePcg32ReferenceSequence) {
    // Saves and replays depend on these exact numbers on every platform.
    Random r;
    r.seed(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                      0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected) EXPECT_EQ(r.next_u32(), e);
}

TEST(Random, SameSeedSameSequence) {
    Random a(123), b(123), c(124);
    EXPECT_EQ(draw(a, 50), draw(b, 50));
    EXPECT_NE(draw(a, 50), draw(c, 50));
    // By now a has made 100 draws and b only 50, so both must be reseeded to be in step again. The
    // float comparison then also relies on the integer draws using up equal amounts of the
    // sequence.
    a.seed(123);
    b.seed(123);
    EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
    EXPECT_EQ(a.range(-5.0f, 5.0f), b.range(-5.0f, 5.0f));
}

TEST(Random, IntRangeExcludesMax) {
    Random r(7);
    int counts[5] = {};
    for (int i = 0; i < 50000; ++i) {
        int v = r.range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++counts[v];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);  // about ten standard deviations

    bool seen_min = false, seen_top = false;
    for (int i = 0; i < 1000; ++i) {
        int v = r.range(-2, 1);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 0);
        seen_min |= v == -2;
        seen_top |= v == 0;
    }
    EXPECT_TRUE(seen_min && seen_top);

    // An empty or reversed integer range returns its first argument, so range(5, 2) is 5. This
    // differs from the float version, which accepts reversed bounds.
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(4, 5), 4);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which overflows int but fits in an unsigned 32-bit
        // value.
        int wide = r.range(INT_MIN, INT_MAX);
        ASSERT_NE(wide, INT_MAX);
    }
}

TEST(Random, FloatRangeStaysBetweenTheBounds) {
    Random r(99);
    // These start at the opposite ends so that the draws pull them outwards. With 20000 draws, the
    // smallest should be near 1/20000, well under the 0.001 limit.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float a = r.range(-3.0f, 2.0f);
        ASSERT_GE(a, -3.0f);
        ASSERT_LE(a, 2.0f);
        float b = r.range(2.0f, -3.0f);  // reversed bounds
        ASSERT_GE(b, -3.0f);
        ASSERT_LE(b, 2.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, Chance) {
    Random r(5);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_FALSE(r.chance(0.0f));
        ASSERT_FALSE(r.chance(-1.0f));
        // value() is allowed to return exactly 1, and a chance of 1 must succeed even then.
        ASSERT_TRUE(r.chance(1.0f));
        hits += r.chance(0.25f);
    }
    // The expected count is 20000 * 0.25 = 5000 with a standard deviation of about 61, so 400
    // leaves a wide margin.
    EXPECT_NEAR(hits, 5000, 400);
}

TEST(Random, CosmeticDrawsNeverShiftTheGameStream) {
    seed_all(2024);
    std::vector<int> quiet;
    for (int i = 0; i < 20; ++i) quiet.push_back(game_random().range(0, 1000000));

    seed_all(2024);
    std::vector<int> busy;
    std::vector<std::uint32_t> cosmetic_first;
    for (int i = 0; i < 20; ++i) {
        // The number of cosmetic draws grows from 0 to 19 between game draws, 190 in total, so any
        // leak into the game stream would shift its later values.
        for (int k = 0; k < i; ++k) cosmetic_first.push_back(cosmetic_random().next_u32());
        busy.push_back(game_random().range(0, 1000000));
    }
    EXPECT_EQ(quiet, busy);

    // The cosmetic stream is reproducible too, but not a copy of the game stream.
    seed_all(2024);
    EXPECT_EQ(draw(cosmetic_random(), 10),
              std::vector<std::uint32_t>(cosmetic_first.begin(), cosmetic_first.begin() + 10));
    seed_all(2024);
    EXPECT_NE(draw(cosmetic_random(), 10), draw(game_random(), 10));
}

}  // namespace
}  // namespace eng
