/*
 * Checks a camera's conversions between world points, screen pixels and rays, either against
 * positions known from geometry or by going there and back. Pixels count from the bottom left, and
 * z is the distance in front of the camera. Without rotation the camera looks along +z with +x to
 * the right. The screen size is passed with each conversion, so no window or frame is needed.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"

namespace Engine {
namespace {

// The sides differ, so swapping width and height changes the results. Both are integers, which is
// why the tests divide by 2.0f.
constexpr int W = 800, H = 600;

class CameraTest : public ::testing::Test {
protected:
    Application app;
    // Members are initialised in the order they are declared: the scene needs the application, and
    // the camera needs the scene.
    Scene& scene = app.GetScene();
    Camera& camera = scene.CreateObject("camera").AddComponent<Camera>();
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, ScreenPointsAreBottomLeftPixelsAndDistanceInFront) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera.SetOrthographic(ortho);
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.GetTransform().SetRotation(Rotation::Identity());
        // From z = -10 the origin lies 10 ahead on the axis, so both projections must give (400,
        // 300, 10).
        ExpectNear(camera.WorldToScreenPoint({0, 0, 0}, W, H), {W / 2.0f, H / 2.0f, 10.0f}, 1e-3f);
        const glm::vec3 rightUp = camera.WorldToScreenPoint({1, 1, 0}, W, H);
        EXPECT_GT(rightUp.x, W / 2.0f) << "+x is to the right";
        EXPECT_GT(rightUp.y, H / 2.0f) << "+y is up, from the bottom of the screen";
        EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}, W, H).z, 0.0f) << "behind";

        // Turned 90 degrees about y the camera looks along +x (clockwise seen from above).
        camera.GetTransform().SetPosition({0, 0, 0});
        camera.GetTransform().SetRotation(Rotation::Euler(0, 90, 0));
        ExpectNear(camera.WorldToScreenPoint({5, 0, 0}, W, H), {W / 2.0f, H / 2.0f, 5.0f}, 1e-3f);
        EXPECT_GT(camera.WorldToScreenPoint({5, 0, -1}, W, H).x, W / 2.0f) << "-z is now to the right";
    }
}

TEST_F(CameraTest, RaysThroughAScreenPointHitTheWorldPointShownThere) {
    camera.GetTransform().SetPosition({3, 8, -6});
    // The position is set first, as the direction to the target depends on it.
    camera.GetTransform().LookAt({0, 0, 0});
    camera.SetFieldOfView(50);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera.SetOrthographic(ortho);
        for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(1.5f, 0.5f, 2.0f), glm::vec3(-2, 1, -1)}) {
            const glm::vec3 screen = camera.WorldToScreenPoint(world, W, H);
            const Ray ray = camera.ScreenPointToRay(glm::vec2(screen), W, H);
            EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
            const glm::vec3 toPoint = world - ray.Origin;
            // This is how far along the ray the point nearest to the world point lies, so the
            // distance checked below is how far the ray misses it.
            const float along = glm::dot(toPoint, ray.Direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0.0f, 1e-3f);
            // The z from the first conversion goes back in as the depth; without it a pixel stands
            // for a whole line of points.
            ExpectNear(camera.ScreenToWorldPoint(screen, W, H), world, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ProjectionUsesTheVerticalFieldOfView) {
    camera.SetFieldOfView(90);
    camera.GetTransform().SetPosition({0, 0, 0});
    // At 90 degrees vertical, a point as far up as it is ahead sits on the top edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 4, 4}, W, H).y, static_cast<float>(H), 1e-2f);
    // Half the height seen at distance 4 is 4, so half the width is 4 * 800 / 600, about 5.33.
    // Starting from 4.0f keeps the division in floating point; W / H alone would be 1.
    EXPECT_NEAR(camera.WorldToScreenPoint({4.0f * W / H, 0, 4}, W, H).x, static_cast<float>(W), 1e-2f);
}

} // namespace
} // namespace Engine
