/*
 * Checks the vector helpers at hand-worked points, with stress on inputs that could lead to a
 * division by zero: zero vectors, zero normals and a start already at the target. Such cases have
 * defined results instead of NaN.
 */
#include "engine/math/Vector.h"

#include <cmath>

#include <gtest/gtest.h>

#include "MathTestHelpers.h"

namespace Engine {
namespace {

using Testing::VecNear;

TEST(VectorTest, AngleIsUnsignedAndZeroForZeroVectors) {
    struct Case {
        glm::vec3 a;
        glm::vec3 b;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f},
        {{0, 1, 0}, {1, 0, 0}, 90.0f},
        {{1, 0, 0}, {-1, 0, 0}, 180.0f},
        {{1, 0, 0}, {5, 0, 0}, 0.0f},
        {{1, 0, 0}, {1, 1, 0}, 45.0f},
        {{1, 0, 0}, {1, -1, 0}, 45.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vec::Angle(c.a, c.b), c.degrees, 1e-4f)
            << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") to (" << c.b.x << "," << c.b.y
            << "," << c.b.z << ")";
    }
}

TEST(VectorTest, AngleStaysPreciseForTinyAngles) {
    // 1e-4 radians: an arc-cosine of the dot product would read 0 or a far larger value here.
    EXPECT_NEAR(Vec::Angle(glm::vec3(1, 0, 0), glm::vec3(1, 1e-4f, 0)), 1e-4f * 57.29578f, 1e-6f);
    EXPECT_NEAR(Vec::Angle(glm::vec2(0, 1), glm::vec2(1, 0)), 90.0f, 1e-4f);
}

TEST(VectorTest, SignedAngleIsPositiveTowardsRightAboutUp) {
    // Turning forward to right is positive about up, the same sense as positive yaw; reversing the
    // axis flips the sign.
    EXPECT_NEAR(Vec::SignedAngle(Vec::Forward, Vec::Right, Vec::Up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec::SignedAngle(Vec::Forward, Vec::Left, Vec::Up), -90.0f, 1e-4f);
    EXPECT_NEAR(Vec::SignedAngle(Vec::Forward, Vec::Right, Vec::Down), -90.0f, 1e-4f);
}

TEST(VectorTest, ProjectOntoLinesAndPlanes) {
    // The scale is dot / squared length: 4 / 4 = 1 here and 3 / 9 on the next line, so the length
    // of the axis cancels out.
    EXPECT_TRUE(VecNear(Vec::Project({1, 2, 3}, {0, 2, 0}), {0, 2, 0}));
    EXPECT_TRUE(VecNear(Vec::Project({1, 1, 0}, {3, 0, 0}), {1, 0, 0}));
    EXPECT_TRUE(VecNear(Vec::Project({1, 2, 3}, {0, 0, 0}), {0, 0, 0}));
    // Removing the part along the normal leaves (1, 2, 3) - (0, 2, 0); a zero normal removes
    // nothing.
    EXPECT_TRUE(VecNear(Vec::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(VecNear(Vec::ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3}));
}

TEST(VectorTest, NormalizedNeverGivesNan) {
    EXPECT_TRUE(VecNear(Vec::Normalized(glm::vec3(3, 4, 0)), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(VecNear(Vec::Normalized(glm::vec3(0, 0, 0)), {0, 0, 0}, 0.0f));
    // A length this small is treated as zero too, rather than scaled up to a unit vector.
    EXPECT_TRUE(VecNear(Vec::Normalized(glm::vec3(1e-7f, 0, 0)), {0, 0, 0}, 0.0f));
    const glm::vec2 flat = Vec::Normalized(glm::vec2(0, 0));
    EXPECT_EQ(flat, glm::vec2(0, 0));
}

TEST(VectorTest, ClampMagnitudeKeepsDirection) {
    EXPECT_TRUE(VecNear(Vec::ClampMagnitude(glm::vec3(3, 4, 0), 2.0f), {1.2f, 1.6f, 0}));
    EXPECT_TRUE(VecNear(Vec::ClampMagnitude(glm::vec3(3, 4, 0), 10.0f), {3, 4, 0}));
    // A negative limit gives zero; scaling by -1/5 would instead reverse the vector.
    EXPECT_TRUE(VecNear(Vec::ClampMagnitude(glm::vec3(3, 4, 0), -1.0f), {0, 0, 0}));
}

TEST(VectorTest, LerpClampsAndMoveTowardsNeverOvershoots) {
    const glm::vec3 a(0, 0, 0);
    const glm::vec3 b(10, 0, 0);
    EXPECT_TRUE(VecNear(Vec::Lerp(a, b, 0.3f), {3, 0, 0}));
    EXPECT_TRUE(VecNear(Vec::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(VecNear(Vec::Lerp(a, b, -1.0f), a));
    EXPECT_TRUE(VecNear(Vec::LerpUnclamped(a, b, 2.0f), {20, 0, 0}));

    EXPECT_TRUE(VecNear(Vec::MoveTowards(a, b, 4.0f), {4, 0, 0}));
    // Only 2 units remain, so a step of 4 returns the target itself, without rounding.
    EXPECT_TRUE(VecNear(Vec::MoveTowards(glm::vec3(8, 0, 0), b, 4.0f), b, 0.0f));
    EXPECT_TRUE(VecNear(Vec::MoveTowards(b, b, 4.0f), b, 0.0f));
    EXPECT_FLOAT_EQ(Vec::Distance(glm::vec3(1, 2, 3), glm::vec3(4, 6, 3)), 5.0f);
}

}  // namespace
}  // namespace Engine
