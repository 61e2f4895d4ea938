/*
 * Checks both the seedable generator and the process-wide Random front end. Seeding fixes the
 * whole sequence, so several tests seed, draw, return to the same point by reseeding or restoring
 * state, and expect identical numbers; others draw thousands of values and check bounds and
 * spread. Because Random is shared by the process, the fixture reseeds it before each of its
 * tests, and a test outside the fixture must seed for itself.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/RandomGenerator.h"

namespace Engine {
namespace {

// Reference outputs of xoshiro256** seeded through splitmix64, worked out independently of this
// code: a change here would change every seeded replay on every platform.
TEST(RandomGeneratorTest, SeedGivesTheReferenceSequence) {
    RandomGenerator generator(42);
    EXPECT_EQ(generator.NextUInt64(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(generator.NextUInt64(), 0x6104d9866d113a7eULL);
    EXPECT_EQ(generator.NextUInt64(), 0xae17533239e499a1ULL);

    // Reseeding rewinds to the start. The ints track the outputs above scaled to 100: the first is
    // about 0.084 of 2^64 and gives 8, the second about 0.379 and gives 37.
    generator.Seed(42);
    const int expected[] = {8, 37, 68, 92, 99, 76, 71, 85, 76, 58};
    for (int value : expected) EXPECT_EQ(generator.Range(0, 100), value);

    generator.Seed(2024);
    EXPECT_FLOAT_EQ(generator.Value(), 0.05579286813735962f);
    EXPECT_FLOAT_EQ(generator.Value(), 0.7821037173271179f);
}

TEST(RandomGeneratorTest, StateRoundTrips) {
    RandomGenerator generator(7);
    generator.NextUInt64();
    // The state is taken after one draw, so restoring must return to mid-sequence rather than to
    // the seed.
    const RandomGenerator::State saved = generator.GetState();
    std::vector<std::uint64_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(generator.NextUInt64());
    generator.SetState(saved);
    for (std::uint64_t value : first) EXPECT_EQ(generator.NextUInt64(), value);
    EXPECT_THROW(generator.SetState(RandomGenerator::State{}), std::invalid_argument);
}

class RandomTest : public ::testing::Test {
protected:
    // Makes the draws independent of which tests ran earlier in the process, which keeps the
    // statistical limits below repeatable.
    void SetUp() override { Random::Seed(12345); }
};

TEST_F(RandomTest, SameSeedSameSequence) {
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::Seed(12345);
    for (int value : first) EXPECT_EQ(Random::Range(0, 1000), value);

    // The process-wide generator is the same generator as a seeded instance.
    Random::Seed(99);
    RandomGenerator twin(99);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), twin.Value());
}

TEST_F(RandomTest, EntropySeedCanBeReplayed) {
    // The returned seed must be the one actually installed, or a run started from entropy could
    // not be reproduced.
    const std::uint64_t seed = Random::SeedFromEntropy();
    const std::uint64_t a = Random::NextUInt64();
    Random::Seed(seed);
    EXPECT_EQ(Random::NextUInt64(), a);
}

TEST_F(RandomTest, StateSavesAndRestoresThePosition) {
    const RandomGenerator::State saved = Random::State();
    const float a = Random::Value();
    const int b = Random::Index(50);
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Index(50), b);
}

TEST_F(RandomTest, IntRangeCoversMinToMaxExclusive) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    // -3 to 3 inclusive is 7 values; a smaller set means some value is never drawn.
    EXPECT_EQ(seen.size(), 7u);

    for (int i = 0; i < 200; ++i) {
        // The span is 2^32 - 1, which overflows if max - min is computed in int.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        ASSERT_EQ(Random::Range(10, 11), 10);
    }
}

TEST_F(RandomTest, EmptyRangesAndIndexOfOne) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Reversed int bounds return min, unlike the float overload, which accepts them in either
    // order.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Index(0), 0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Index(1), 0);
}

TEST_F(RandomTest, FloatRangesAreClosedAndValueIsHalfOpen) {
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(-1.0f, -1.0f), -1.0f);
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 0; i < 5000; ++i) {
        const float value = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 3.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        const float swapped = Random::Range(3.0f, -2.0f);
        ASSERT_GE(swapped, -2.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    // The lowest 0.1 of a span of 5 is 2%, about 100 of 5000 draws, so both ends must be
    // approached.
    EXPECT_LT(lowest, -1.9f);
    EXPECT_GT(highest, 2.9f);
}

// Pearson's chi-square over equal buckets; for 9 degrees of freedom the 99.9% point is about
// 27.9, so 40 flags only a badly skewed mapping. The seed is fixed, so the test is repeatable.
double ChiSquare(const std::array<int, 10>& counts, int draws) {
    const double expected = draws / 10.0;
    double sum = 0.0;
    // With 5000 draws each bucket expects 500; a count of 530 adds 30 * 30 / 500 = 1.8.
    for (int count : counts) sum += (count - expected) * (count - expected) / expected;
    return sum;
}

TEST_F(RandomTest, DrawsAreRoughlyUniform) {
    constexpr int Draws = 5000;
    std::array<int, 10> indices{};
    std::array<int, 10> units{};
    std::array<int, 10> ranged{};
    for (int i = 0; i < Draws; ++i) {
        ++indices[static_cast<std::size_t>(Random::Index(10))];
        ++units[static_cast<std::size_t>(Random::Value() * 10.0f)];
        // The float range is closed, so 10.0 itself may come out and would index past the end;
        // Value stays below 1 and needs no cap.
        const int bucket = std::min(9, static_cast<int>(Random::Range(0.0f, 10.0f)));
        ++ranged[static_cast<std::size_t>(bucket)];
    }
    EXPECT_LT(ChiSquare(indices, Draws), 40.0);
    EXPECT_LT(ChiSquare(units, Draws), 40.0);
    EXPECT_LT(ChiSquare(ranged, Draws), 40.0);
}

TEST_F(RandomTest, WideRangesHaveNoModuloBias) {
    // A span of 3 * 2^30 does not divide 2^32: a plain multiply (or modulo) would give every third
    // value twice the weight of its neighbours, so the residues mod 3 would split 2:1:1.
    constexpr int Draws = 6000;
    const int min = INT_MIN;
    // Widened to 64 bits because 3 * 2^30 exceeds INT_MAX; the sum, 2^30, fits again.
    const int max = static_cast<int>(static_cast<std::int64_t>(min) + 3 * (std::int64_t{1} << 30));
    std::array<int, 3> residues{};
    for (int i = 0; i < Draws; ++i) {
        const auto offset = static_cast<std::int64_t>(Random::Range(min, max)) - min;
        ++residues[static_cast<std::size_t>(offset % 3)];
    }
    // An even split is 2000 each with a standard deviation near 37, while the biased split would
    // be 3000, 1500, 1500.
    for (int count : residues) EXPECT_NEAR(count, Draws / 3, 200) << "residue counts skewed";
}

}  // namespace
}  // namespace Engine

TEST(RandomCosmeticTest, EffectsDrawingNumbersLeaveTheMainStreamAlone) {
    Engine::Random::Seed(42);
    const std::uint64_t first = Engine::Random::NextUInt64();
    Engine::Random::Seed(42);
    // Cosmetic draws must not advance the main stream, so the next main number is still the first
    // after the seed.
    for (int i = 0; i < 100; ++i) Engine::Random::Cosmetic().Value();
    EXPECT_EQ(Engine::Random::NextUInt64(), first);
    Engine::Random::Seed(42);
    const float cosmetic = Engine::Random::Cosmetic().Value();
    Engine::Random::Seed(42);
    EXPECT_EQ(Engine::Random::Cosmetic().Value(), cosmetic) << "the cosmetic stream follows the seed too";
}
