/*
 * Checks lp::Random by drawing many values from fixed seeds, so every run sees the same rolls and
 * a statistical check can't fail by chance. One group pins the sequence itself, which must replay
 * for a given seed. The rest collect draws in sets, counters or flags to show that ranges reach
 * the ends they promise, stay inside them and spread evenly. Empty and reversed ranges are covered
 * too.
 */
#include "platform/util/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

TEST(Random, SameSeedReplaysTheSameRolls) {
    lp::Random a(7), b(7), c(8);
    std::vector<int> ra, rb, rc;
    for (int i = 0; i < 100; ++i) {
        ra.push_back(a.range_int(0, 1000));
        rb.push_back(b.range_int(0, 1000));
        rc.push_back(c.range_int(0, 1000));
    }
    EXPECT_EQ(ra, rb);
    EXPECT_NE(ra, rc);
    // Reseeding must discard all state left by the 100 earlier draws, so the next roll is the
    // first one again.
    a.seed(7);
    EXPECT_EQ(a.range_int(0, 1000), ra[0]);
}

// Recorded play scripts replay these exact rolls; a change of generator must be deliberate.
TEST(Random, SeededRollsArePinned) {
    lp::Random r(42);
    std::vector<int> rolls;
    rolls.reserve(6);
    for (int i = 0; i < 6; ++i)
        rolls.push_back(r.range_int(1, 100));
    // These values depend on how raw output is mapped to 1..100 as well as on the generator, so
    // changing either one breaks the list.
    EXPECT_EQ(rolls, (std::vector<int>{43, 3, 10, 94, 77, 85}));
}

// a and b go to range_int as they stand; lo and hi are the same bounds in order, so {6, 1, 1, 6}
// tests swapped arguments.
struct IntRange {
    int a, b, lo, hi;
};

TEST(Random, RangeIntIncludesBothEnds) {
    const IntRange cases[] = {
        {1, 6, 1, 6},
        {6, 1, 1, 6},
        {-3, -3, -3, -3},
        {-2, 2, -2, 2},
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 2},
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX},
    };
    for (const auto& c : cases) {
        lp::Random r(1);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range_int(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            seen.insert(v);
        }
        // With the bounds asserted above, a full count means every value turned up: 1..6 needs 6 -
        // 1 + 1 = 6 different rolls.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << c.a << ".." << c.b;
    }
    lp::Random r(2);
    // The span holds 2^32 values, one more than a 32-bit unsigned count can store. Any int is a
    // valid result, so there is nothing to compare.
    for (int i = 0; i < 1000; ++i)
        (void)r.range_int(INT_MIN, INT_MAX); // whole range: no overflow
}

TEST(Random, RangeIntExclNeverReachesTheUpperEnd) {
    lp::Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(r.range_int_excl(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(r.range_int_excl(5, 5), 5);
    EXPECT_EQ(r.range_int_excl(5, 2), 5);
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(r.range_int_excl(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, RangeIntIsEven) {
    lp::Random r(4);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[r.range_int(1, 6) - 1];
    // 60000 rolls over six faces average 10000 each. The standard deviation is about 91, so 500
    // leaves wide room for an even generator.
    for (int n : counts)
        EXPECT_NEAR(n, 10000, 500);
}

TEST(Random, FloatsReachBothEnds) {
    lp::Random r(5);
    bool zero = false, one = false, low = false, high = false;
    // Exactly 0 and exactly 1 are rare draws, hence up to 2^27 tries; the loop ends as soon as
    // both were seen.
    for (int i = 0; i < (1 << 27) && !(zero && one); ++i) {
        const float v = r.value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        zero |= v == 0.0f;
        one |= v == 1.0f;
    }
    EXPECT_TRUE(zero && one);
    for (int i = 0; i < (1 << 27) && !(low && high); ++i) {
        const float v = r.range_float(5.0f, 2.0f); // either order
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
        low |= v == 2.0f;
        high |= v == 5.0f;
    }
    EXPECT_TRUE(low && high);
}

TEST(Random, PointsFillTheUnitBall) {
    lp::Random r(6);
    std::set<int> octants;
    bool near_surface = false;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 p = r.inside_unit_sphere();
        const float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
        ASSERT_LE(len2, 1.0f);
        // A squared length over 0.9 is a radius over about 0.95.
        near_surface |= len2 > 0.9f;
        // Each sign test sets one bit, so x > 0, y <= 0, z > 0 gives 1 + 0 + 4 = 5, and the eight
        // octants map to 0..7.
        octants.insert((p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0));
    }
    EXPECT_TRUE(near_surface);
    EXPECT_EQ(octants.size(), 8u);
}

TEST(Random, PickCoversTheListAndHandlesEmpty) {
    lp::Random r(7);
    std::vector<int> empty;
    EXPECT_EQ(r.pick(empty), nullptr);
    // Index 0 is no valid position in an empty list, so callers of pick_index must check the size
    // themselves; pick reports the case with null.
    EXPECT_EQ(r.pick_index(0), 0u);
    const std::vector<int> items{10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(*r.pick(items));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}

} // namespace
