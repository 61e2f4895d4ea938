/*
 * Fixes the edge behaviour of scalar maths helpers: ties, saturation, wrapping, clamping and
 * zero-width ranges. The tests call the functions with literal inputs and share no state, so each
 * can be read and run alone.
 */
#include "engine/math/Mathf.h"

#include <limits>

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(MathfTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // Pairs such as 2.5 and 3.5 tell the even rule apart from rounding up or away from zero: 2.5
    // goes down to 2, 3.5 goes up to 4.
    const Case cases[] = {
        {2.5f, 2},   {3.5f, 4},   {-2.5f, -2}, {0.5f, 0},   {1.5f, 2},    {-0.5f, 0},
        {-1.5f, -2}, {2.49f, 2},  {2.51f, 3},  {-2.51f, -3}, {7.0f, 7},   {0.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << "value " << c.value;
    }
}

TEST(MathfTest, RoundToIntSaturatesOutsideTheIntRangeAndMapsNanToZero) {
    // Casting an out-of-range float or NaN to int is undefined in C++, so these inputs need
    // handling before any cast.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, RoundHalfToEvenOnDoubles) {
    EXPECT_EQ(Mathf::RoundHalfToEven(2.5), 2.0);
    EXPECT_EQ(Mathf::RoundHalfToEven(-3.5), -4.0);
    // Just under 2^52 doubles are 0.5 apart, so this is a true tie; the odd 4503599627370495 loses
    // to its even neighbour.
    EXPECT_EQ(Mathf::RoundHalfToEven(4503599627370495.5), 4503599627370496.0);
    // 0.125 and 0.375 are exact in binary, so scaling by 100 gives the real ties 12.5 and 37.5,
    // which go to 12 and 38.
    EXPECT_DOUBLE_EQ(Mathf::RoundHalfToEven(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(Mathf::RoundHalfToEven(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(Mathf::RoundHalfToEven(-0.125, 2), -0.12);
    EXPECT_DOUBLE_EQ(Mathf::RoundHalfToEven(0.456, 2), 0.46);
    EXPECT_DOUBLE_EQ(Mathf::RoundHalfToEven(12.0 / 7.0, 0), 2.0);
    EXPECT_THROW(Mathf::RoundHalfToEven(1.0, -1), std::invalid_argument);
}

TEST(MathfTest, LerpClampsItsFactorButLerpUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 40.0f), 1.0f);
    // A zero-width range would divide 2 by 0; the result is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
}

TEST(MathfTest, ClampAndClamp01) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 4), 1);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(0.3f), 0.3f);
}

TEST(MathfTest, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
}

TEST(MathfTest, RepeatAndDeltaAngleWrapAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(720.0f, 360.0f), 0.0f);
    // -1e-9 + 360 rounds to 360 in float, which must not escape the half-open range [0, 360).
    EXPECT_LT(Mathf::Repeat(-1e-9f, 360.0f), 360.0f);

    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // A half turn reads as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(90.0f, -630.0f), 0.0f);
}

TEST(MathfTest, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathfTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The difference of 0.5 is only 5e-7 of the magnitude; a fixed tolerance fit for values near 1
    // would reject it.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, AngleConversions) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::Pi);
    EXPECT_FLOAT_EQ(Mathf::Pi * Mathf::Rad2Deg, 180.0f);
}

}  // namespace
}  // namespace Engine
