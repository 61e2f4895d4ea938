/*
 * Pins what a curve returns for a given time by building small key lists, directly or through the
 * factories, and sampling them at hand-computed points. A key holds its time, value, incoming
 * slope and outgoing slope, and a segment blends the left key's outgoing slope with the right
 * key's incoming one. Outside the keys the nearest end value holds. The tests share no state, so
 * their order does not matter.
 */
#include "engine/math/Curve.h"

#include <limits>

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(CurveTest, EmptyCurveIsZeroAndHasNoLength) {
    const Curve curve;
    EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(curve.Length(), 0.0f);
}

// The slopes 5 and -5 must have no effect, as one key has no segment to shape. Length is the last
// key's time, not a span, hence 2.
TEST(CurveTest, SingleKeyIsConstant) {
    const Curve curve({Keyframe{2.0f, 7.0f, 5.0f, -5.0f}});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(curve.Evaluate(t), 7.0f) << t;
    EXPECT_EQ(curve.Length(), 2.0f);
}

TEST(CurveTest, LinearFactoryIsAStraightLineClampedAtBothEnds) {
    const Curve curve = Curve::Linear(1.0f, 0.0f, 3.0f, 4.0f);
    struct Case {
        float time;
        float value;
    };
    const Case cases[] = {{-5.0f, 0.0f}, {1.0f, 0.0f}, {1.5f, 1.0f}, {2.0f, 2.0f},
                          {2.75f, 3.5f}, {3.0f, 4.0f}, {9.0f, 4.0f}};
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
    EXPECT_EQ(curve.Length(), 3.0f);
}

TEST(CurveTest, EaseInOutHasFlatEnds) {
    const Curve curve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    // h01(0.25) = -2/64 + 3/16.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.75f), 0.84375f, 1e-6f);
    // A straight line would read 0.01 here and miss the 1e-3 tolerance; the eased curve gives
    // about 0.0003.
    EXPECT_NEAR(curve.Evaluate(0.01f), 0.0f, 1e-3f);
}

TEST(CurveTest, HermiteTangentsAreSlopesScaledByTheSegmentLength) {
    // A bump: rising at slope 1, falling back at slope -1 over a segment two units long.
    const Curve bump({Keyframe{0.0f, 0.0f, 0.0f, 1.0f}, Keyframe{2.0f, 0.0f, -1.0f, 0.0f}});
    // Halfway, h10 = 0.125 and h11 = -0.125, so the slopes add 0.125 * 2 * 1 + 0.125 * 2 * 1 =
    // 0.5.
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.5f, 1e-6f);

    // s = 0.25: h00 = 0.84375, h01 = 0.15625, h11 = -0.046875; dt = 4.
    const Curve skewed({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{4.0f, 3.0f, 2.0f, 0.0f}});
    EXPECT_NEAR(skewed.Evaluate(1.0f), 0.84375f + 0.15625f * 3.0f - 0.046875f * 4.0f * 2.0f, 1e-5f);
}

TEST(CurveTest, EvaluatesTheSegmentThatHoldsTheTime) {
    const Curve curve({Keyframe{0.0f, 0.0f, 0.0f, 10.0f}, Keyframe{1.0f, 10.0f, 10.0f, 0.0f},
                       Keyframe{3.0f, 10.0f, 0.0f, -5.0f}, Keyframe{5.0f, 0.0f, -5.0f, 0.0f}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, 1e-5f);
    // Both keys around this segment have value 10 and zero slopes facing it, so the slopes of the
    // neighbouring segments must not leak in.
    EXPECT_NEAR(curve.Evaluate(2.0f), 10.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(3.0f), 10.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(4.0f), 5.0f, 1e-5f);
    EXPECT_EQ(curve.Length(), 5.0f);
}

TEST(CurveTest, KeysAreSortedByTime) {
    Curve curve({Keyframe{2.0f, 20.0f}, Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 10.0f}});
    ASSERT_EQ(curve.KeyCount(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);

    // AddKey returns the index the key lands on: 1.5 falls between 1 and 2 in {0, 1, 2}.
    EXPECT_EQ(curve.AddKey(Keyframe{1.5f, 15.0f}), 2u);
    EXPECT_EQ(curve.AddKey(Keyframe{-1.0f, -10.0f}), 0u);
    EXPECT_EQ(curve.AddKey(Keyframe{4.0f, 40.0f}), 5u);
    // A key at an existing time goes after it and takes over from that time on.
    EXPECT_EQ(curve.AddKey(Keyframe{1.0f, 11.0f}), 3u);
    EXPECT_EQ(curve.Evaluate(1.0f), 11.0f);
    EXPECT_EQ(curve.Length(), 4.0f);
    EXPECT_EQ(curve.Evaluate(-3.0f), -10.0f);
}

TEST(CurveTest, KeysAtTheSameTimeMakeAJump) {
    const Curve curve({Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 0.0f}, Keyframe{1.0f, 5.0f},
                       Keyframe{2.0f, 5.0f}});
    EXPECT_NEAR(curve.Evaluate(0.999f), 0.0f, 1e-5f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);
}

TEST(CurveTest, InfiniteTangentsHoldTheLeftKey) {
    // At the left key h10 is 0, and 0 times infinity is NaN, so infinite slopes cannot go through
    // the plain formula. One infinite slope on either side is enough to hold.
    const float inf = std::numeric_limits<float>::infinity();
    const Curve outStep({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_EQ(outStep.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(outStep.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(outStep.Evaluate(1.0f), 3.0f);
    const Curve inStep({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 3.0f, -inf, 0.0f}});
    EXPECT_EQ(inStep.Evaluate(0.5f), 1.0f);
}

TEST(CurveTest, ConstantFactoryAndDegenerateSpans) {
    const Curve flat = Curve::Constant(0.0f, 2.0f, 4.0f);
    for (float t : {-1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) EXPECT_EQ(flat.Evaluate(t), 4.0f) << t;
    EXPECT_EQ(flat.Length(), 2.0f);

    // Equal start and end times collapse to one key carrying the first value, 2, and the 9 is
    // dropped.
    const Curve point = Curve::Linear(1.0f, 2.0f, 1.0f, 9.0f);
    EXPECT_EQ(point.KeyCount(), 1u);
    EXPECT_EQ(point.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(point.Evaluate(5.0f), 2.0f);
}

}  // namespace
}  // namespace Engine
