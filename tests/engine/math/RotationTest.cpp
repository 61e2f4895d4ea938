/*
 * Pins the rotation conventions by turning angles, directions and axes into quaternions and
 * checking where they take the axes. Forward is +z, right +x and up +y; Euler angles are pitch,
 * yaw and roll in degrees about x, y and z. Quaternions are compared as rotations rather than by
 * component, since q and -q turn vectors alike, and several results are also checked for unit
 * length. Euler doubles as the reference that other constructors are measured against, so a
 * failure in its own test can explain failures further down.
 */
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include "MathTestHelpers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace Engine {
namespace {

using Testing::IsUnit;
using Testing::VecNear;

::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b,
                                        float toleranceDegrees = 1e-3f) {
    // Angle ignores the sign of a quaternion, so q and -q pass as equal. A tolerance of 0 demands
    // an angle of exactly 0.
    const float angle = Rotation::Angle(a, b);
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

::testing::AssertionResult SameAngles(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated in-range test so that NaN, which compares false, is rejected too.
        if (!(actual[i] >= 0.0f && actual[i] < 360.0f)) {
            return ::testing::AssertionFailure() << "component " << i << " = " << actual[i]
                                                 << " is outside [0, 360)";
        }
        // The difference is wrapped, so 359.999 against 0 counts as 0.001 apart.
        if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > 1e-2f) {
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(RotationTest, EulerTurnsTheAxesRollThenPitchThenYaw) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 right;
        glm::vec3 up;
    };
    // Trace {90, 90, 0}: pitch sends forward to -y and up to +z, then yaw turns that up to +x. Yaw
    // first, then pitch about the fixed x axis, would leave forward at +x.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        // Yaw: clockwise seen from above, forward towards right.
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        // Pitch: positive tips the nose down.
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        // Roll: positive lifts the right side.
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // Combinations pin the order: roll first, then pitch, then yaw.
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{90, 0, 90}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::quat q = Rotation::Euler(c.euler);
        SCOPED_TRACE(::testing::Message() << "euler (" << c.euler.x << ", " << c.euler.y << ", "
                                          << c.euler.z << ")");
        EXPECT_TRUE(VecNear(Rotation::Forward(q), c.forward));
        EXPECT_TRUE(VecNear(Rotation::Right(q), c.right));
        EXPECT_TRUE(VecNear(Rotation::Up(q), c.up));
        EXPECT_TRUE(SameRotation(Rotation::Euler(c.euler.x, c.euler.y, c.euler.z), q));
    }
}

TEST(RotationTest, RightIsUpCrossForward) {
    const glm::quat q = Rotation::Euler(25, 70, -40);
    // In the unrotated frame y cross z = x; swapping the operands would give left.
    EXPECT_TRUE(VecNear(glm::cross(Rotation::Up(q), Rotation::Forward(q)), Rotation::Right(q)));
}

TEST(RotationTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // Angles outside one turn fold in: -10 reads 350 and 370 reads 10. At pitch 90 yaw and roll
    // turn in opposite senses, so 30 - 20 = 10 is left as yaw; at -90 they add up to 50.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 200, 300}, {45, 200, 300}},
        {{-45, -30, -20}, {315, 330, 340}},
        {{89.5f, 10, 20}, {89.5f, 10, 20}},
        // Past the vertical: the same rotation with pitch back in range.
        {{100, 0, 0}, {80, 180, 180}},
        // Gimbal lock: yaw and roll share an axis; the turn is read as yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler (" << c.in.x << ", " << c.in.y << ", "
                                          << c.in.z << ")");
        const glm::quat q = Rotation::Euler(c.in);
        const glm::vec3 angles = Rotation::EulerAngles(q);
        EXPECT_TRUE(SameAngles(angles, c.out));
        // Different triples can name one rotation, so the angles read back are also rebuilt and
        // compared as a rotation.
        EXPECT_TRUE(SameRotation(Rotation::Euler(angles), q));
    }
}

TEST(RotationTest, EulerAnglesOfTheNegatedQuaternionAreTheSame) {
    const glm::quat q = Rotation::Euler(20, 130, 250);
    EXPECT_TRUE(SameAngles(Rotation::EulerAngles(-q), Rotation::EulerAngles(q)));
}

TEST(RotationTest, LookRotationMatchesEuler) {
    struct Case {
        glm::vec3 forward;
        glm::vec3 up;
        glm::vec3 euler;
    };
    // Forward need not be unit length, as the -3 and -2 rows show. {0, -1, 1} drops one unit for
    // each unit ahead, hence pitch 45. With up along +x the roll is -90, which reads as 270.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        {{0, 0, -3}, {0, 1, 0}, {0, 180, 0}},
        {{-2, 0, 0}, {0, 1, 0}, {0, 270, 0}},
        {{0, -1, 1}, {0, 1, 0}, {45, 0, 0}},
        {{1, -1, 0}, {0, 1, 0}, {45, 90, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 270}},
        // The up hint need not be perpendicular to forward.
        {{1, 0, 0}, {0.3f, 2, 0}, {0, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y
                                          << ", " << c.forward.z << ")");
        const glm::quat q = Rotation::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(SameRotation(q, Rotation::Euler(c.euler)));
    }
}

TEST(RotationTest, LookRotationHandlesDegenerateDirections) {
    EXPECT_TRUE(SameRotation(Rotation::LookRotation(glm::vec3(0)), Rotation::Identity(), 0.0f));
    // A vertical forward fixes no heading, so the loop checks only where forward points and that
    // right and up stay perpendicular.
    for (const glm::vec3 forward : {glm::vec3(0, 1, 0), glm::vec3(0, -5, 0)}) {
        const glm::quat q = Rotation::LookRotation(forward);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(Rotation::Forward(q), Vec::Normalized(forward)));
        EXPECT_NEAR(glm::dot(Rotation::Right(q), Rotation::Up(q)), 0.0f, 1e-5f);
    }
    // For straight up the free choice is settled: pitch -90 with no yaw or roll.
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({0, 1, 0}), Rotation::Euler(-90, 0, 0)));
}

TEST(RotationTest, FromToRotationTurnsOneDirectionIntoTheOther) {
    EXPECT_TRUE(SameRotation(Rotation::FromToRotation({0, 0, 1}, {2, 0, 0}),
                             Rotation::Euler(0, 90, 0)));
    // The last three pairs are opposite, so their cross product is zero and any perpendicular axis
    // serves. Hence the loop checks where the vector lands, not which rotation was picked.
    const glm::vec3 pairs[][2] = {
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 0, 1}, {0, 0, -1}},
        {{0, 1, 0}, {0, -1, 0}},
        {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const auto& pair : pairs) {
        const glm::quat q = Rotation::FromToRotation(pair[0], pair[1]);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * Vec::Normalized(pair[0]), Vec::Normalized(pair[1])));
    }
    EXPECT_TRUE(
        SameRotation(Rotation::FromToRotation({0, 0, 0}, {1, 0, 0}), Rotation::Identity(), 0.0f));
}

TEST(RotationTest, AngleBetweenRotationsIsUnsigned) {
    const glm::quat a = Rotation::Euler(0, 30, 0);
    const glm::quat b = Rotation::Euler(0, -30, 0);
    EXPECT_NEAR(Rotation::Angle(a, b), 60.0f, 1e-3f);
    EXPECT_NEAR(Rotation::Angle(b, a), 60.0f, 1e-3f);
    // The result lies in 0 to 180: a turn of 270 is 90 the other way.
    EXPECT_NEAR(Rotation::Angle(Rotation::Identity(), Rotation::Euler(0, 270, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Rotation::Angle(a, -a), 0.0f, 1e-3f);
    // Half of 0.01 degrees has a cosine that rounds to 1 in float, so an arc-cosine of the dot
    // product would read 0.
    EXPECT_NEAR(Rotation::Angle(Rotation::Identity(), Rotation::AngleAxis(0.01f, {1, 1, 0})),
                0.01f, 1e-4f);
}

TEST(RotationTest, SlerpAndLerpAreNormalisedClampedAndTakeTheShortWay) {
    const glm::quat a = Rotation::Euler(0, 10, 0);
    const glm::quat b = Rotation::Euler(0, 350, 0);
    // -b is the same rotation as b: the result must not depend on the sign.
    for (const glm::quat& target : {b, -b}) {
        EXPECT_TRUE(SameRotation(Rotation::Slerp(a, target, 0.5f), Rotation::Identity()));
        EXPECT_TRUE(SameRotation(Rotation::Lerp(a, target, 0.5f), Rotation::Identity()));
        // 10 to 350 spans 20 degrees through 0, so a quarter of the way is 5. Only Slerp is held
        // to this, because a normalised Lerp does not move at constant speed.
        EXPECT_TRUE(SameRotation(Rotation::Slerp(a, target, 0.25f), Rotation::Euler(0, 5, 0)));
    }

    const glm::quat c = Rotation::Euler(10, 120, -30);
    for (float t : {-1.0f, 0.0f, 0.1f, 0.5f, 0.9f, 1.0f, 2.0f}) {
        EXPECT_TRUE(IsUnit(Rotation::Slerp(a, c, t))) << "t = " << t;
        EXPECT_TRUE(IsUnit(Rotation::Lerp(a, c, t))) << "t = " << t;
    }
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, c, 2.0f), c));
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, c, -1.0f), a));
    EXPECT_TRUE(SameRotation(Rotation::Lerp(a, c, 2.0f), c));
    // Factor 2 goes past the end: 40 degrees becomes 80.
    EXPECT_TRUE(SameRotation(Rotation::SlerpUnclamped(Rotation::Identity(),
                                                      Rotation::Euler(0, 40, 0), 2.0f),
                             Rotation::Euler(0, 80, 0)));

    // Slerp moves at constant speed: the midpoint halves the angle.
    const glm::quat mid = Rotation::Slerp(a, c, 0.5f);
    EXPECT_NEAR(Rotation::Angle(a, mid), Rotation::Angle(mid, c), 1e-3f);
    EXPECT_NEAR(Rotation::Angle(a, mid) * 2.0f, Rotation::Angle(a, c), 1e-3f);
}

TEST(RotationTest, RotateTowardsStepsAndNeverOvershoots) {
    const glm::quat target = Rotation::Euler(0, 120, 0);
    glm::quat current = Rotation::Identity();
    // From 120 degrees, steps of 50 leave 70 and then 20; the third step is capped at the
    // remaining 20, and the fourth stays put.
    const float expectedAngles[] = {70.0f, 20.0f, 0.0f, 0.0f};
    for (float expected : expectedAngles) {
        current = Rotation::RotateTowards(current, target, 50.0f);
        EXPECT_TRUE(IsUnit(current));
        EXPECT_NEAR(Rotation::Angle(current, target), expected, 1e-3f);
    }
    // The short way round: 300 degrees is 60 the other way.
    const glm::quat step =
        Rotation::RotateTowards(Rotation::Identity(), Rotation::Euler(0, 300, 0), 10.0f);
    EXPECT_TRUE(SameRotation(step, Rotation::Euler(0, -10, 0)));
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(target, target, 5.0f), target, 0.0f));
}

TEST(RotationTest, AngleAxisInverseAndIdentity) {
    // The axis need not be unit length; a zero axis has no direction and gives identity whatever
    // the angle.
    const glm::quat q = Rotation::AngleAxis(90.0f, {0, 3, 0});
    EXPECT_TRUE(SameRotation(q, Rotation::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Rotation::AngleAxis(45.0f, {0, 0, 0}), Rotation::Identity(), 0.0f));
    EXPECT_TRUE(SameRotation(q * Rotation::Inverse(q), Rotation::Identity()));
    // q turns +z to +x, so its inverse brings +x back to +z.
    EXPECT_TRUE(VecNear(Rotation::Inverse(q) * glm::vec3(1, 0, 0), {0, 0, 1}));
}

}  // namespace
}  // namespace Engine
