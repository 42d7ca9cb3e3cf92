/*
 * Checks that random draws repeat for equal seeds, differ for unequal ones and stay within their
 * ranges, both on a generator of its own and through the static rb::Random calls, which draw from
 * the engine built last.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

TEST(Random, SameSeedSameSequence) {
    rb::RandomGenerator a(42), b(42), c(43);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        differences += va != c.NextUInt() ? 1 : 0;
    }
    // Leaves room for up to nine chance matches in the 1000 draws.
    EXPECT_GT(differences, 990) << "a neighbouring seed must give an unrelated sequence";
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, EnginesWithTheSameSeedDrawTheSameGame) {
    auto draw = [](uint64_t seed) {
        rb::Engine engine({.deterministic = true, .seed = seed});
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) out.push_back(rb::Random::Range(-5.0f, 5.0f));
        for (int i = 0; i < 50; ++i) out.push_back(static_cast<float>(rb::Random::Range(0, 10)));
        return out;
    };
    EXPECT_EQ(draw(1), draw(1));
    EXPECT_NE(draw(1), draw(2));
}

TEST(Random, RangesStayInBounds) {
    struct Case {
        int lo, hi;
    };
    // Covers equal and reversed bounds, which return the first one (5 and 7), and the full int
    // range, whose width does not fit an int.
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {5, 5}, {7, 2}, {INT32_MIN, INT32_MAX}, {-10, -9}};
    rb::RandomGenerator g(99);
    for (const Case& c : cases) {
        bool sawLow = false;
        for (int i = 0; i < 2000; ++i) {
            int v = g.Range(c.lo, c.hi);
            if (c.hi <= c.lo) {
                EXPECT_EQ(v, c.lo) << "an empty range returns its minimum";
                continue;
            }
            EXPECT_GE(v, c.lo);
            EXPECT_LT(v, c.hi) << "the maximum is exclusive";
            sawLow = sawLow || v == c.lo;
        }
        // Only narrow ranges, up to six values, are sure in practice to hit the minimum in 2000
        // draws. The widening keeps INT32_MAX - INT32_MIN from overflowing.
        if (c.hi > c.lo && static_cast<int64_t>(c.hi) - c.lo <= 6) {
            EXPECT_TRUE(sawLow) << c.lo << ".." << c.hi;
        }
    }
    float minSeen = 1, maxSeen = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = g.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        minSeen = std::min(minSeen, v);
        maxSeen = std::max(maxSeen, v);
        float r = g.Range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        // Unlike whole numbers, a float range may return its maximum, as a value just under 3 can
        // round up to it.
        ASSERT_LE(r, 3.0f);
    }
    EXPECT_LT(minSeen, 0.01f);
    EXPECT_GT(maxSeen, 0.99f);
}
