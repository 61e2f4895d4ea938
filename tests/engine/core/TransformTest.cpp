/*
 * Checks that local poses, world poses and the parent hierarchy agree in a left-handed space where
 * +z is forward and +x is right. The tests create transforms in the scene of a fresh application,
 * change them through local or world setters and read the result back from the other side. Vectors
 * are compared component by component with a tolerance, since rotations leave small rounding
 * errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

using namespace Engine;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    Application app;
    Scene& scene = app.GetScene();
};

struct AxesCase {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 right;
};

class TransformAxesTest : public TransformTest, public ::testing::WithParamInterface<AxesCase> {};

} // namespace

TEST_P(TransformAxesTest, EulerAnglesTurnTheAxesLeftHanded) {
    Transform& t = scene.CreateObject("o").GetTransform();
    t.SetEulerAngles(GetParam().euler);
    ExpectNear(t.Forward(), GetParam().forward);
    ExpectNear(t.Right(), GetParam().right);
}

// The last row fixes the rotation order: roll about z takes right from +x to +y, and yaw about y
// leaves it there. With yaw first, right would become -z and a roll about world z would not move
// it.
INSTANTIATE_TEST_SUITE_P(Angles, TransformAxesTest,
                         ::testing::Values(AxesCase{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
                                           AxesCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // clockwise from above
                                           AxesCase{{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}},
                                           AxesCase{{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}},
                                           AxesCase{{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch down
                                           AxesCase{{0, 0, 90}, {0, 0, 1}, {0, 1, 0}},   // roll
                                           AxesCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}})); // roll, then yaw

TEST_F(TransformTest, ParentingComposesPoses) {
    Transform& parent = scene.CreateObject("parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = scene.CreateObject("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});

    // Local +z of a parent turned 90 degrees is world +x, scaled by 2.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    // A direction is rotated but not scaled: the result has length 1 although the parent scales by
    // 2.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});

    child.SetPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0). The yaw leaves y alone and the scale of 2
    // halves it to 2.5.
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Transform& a = scene.CreateObject("a").GetTransform();
    a.SetPosition({5, 0, 0});
    Transform& b = scene.CreateObject("b").GetTransform();
    b.SetPosition({1, 1, 1});

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 1});
    // The new parent is not rotated or scaled, so the local position is (1, 1, 1) - (5, 0, 0).
    ExpectNear(b.LocalPosition(), {-4, 1, 1});

    // Detaching with the world pose kept brings the local position back to (1, 1, 1), which the
    // next call then keeps, giving a world x of 5 + 1 = 6.
    b.SetParent(nullptr, true);
    b.SetParent(&a, false);
    ExpectNear(b.LocalPosition(), {1, 1, 1});
    ExpectNear(b.Position(), {6, 1, 1});
    EXPECT_EQ(a.ChildCount(), 1);
    EXPECT_EQ(a.Find("b"), &b);
}

TEST_F(TransformTest, ACycleIsRefused) {
    Transform& a = scene.CreateObject("a").GetTransform();
    Transform& b = scene.CreateObject("b", &a).GetTransform();
    LogCapture log;
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, LookAtAndEulerReadBack) {
    Transform& t = scene.CreateObject("o").GetTransform();
    t.LookAt({1, 0, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.EulerAngles(), {0, 90, 0}, 1e-3f);
    t.SetEulerAngles({0, -90, 0});
    // The same rotation as -90, read back as 270.
    ExpectNear(t.EulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, ListenersHearChangesOfAncestors) {
    struct Counter final : TransformListener {
        int count = 0;
        void OnTransformChanged(Transform&) override { ++count; }
    } counter;
    Transform& parent = scene.CreateObject("parent").GetTransform();
    Transform& child = scene.CreateObject("child", &parent).GetTransform();
    child.AddListener(&counter);
    parent.SetPosition({0, 1, 0});
    child.SetLocalRotation(Rotation::Euler(0, 10, 0));
    // One call for the parent's move and one for the child's own rotation.
    EXPECT_EQ(counter.count, 2);
    // The counter is a local that dies before the fixture's scene does, so it must not stay
    // registered.
    child.RemoveListener(&counter);
    parent.SetPosition({0, 2, 0});
    EXPECT_EQ(counter.count, 2);
}
