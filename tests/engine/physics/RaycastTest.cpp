/*
 * Casts rays into small scenes and checks which collider is hit, where, how far away and with what
 * normal. One parameterised test sends the same ray at a table of shapes whose surface and normal
 * were worked out by hand; the others cover layer masks, triggers, hidden objects, bodies kept out
 * of queries and the order of several hits. No test here steps the scene, so queries must see
 * objects as soon as they are created, moved or switched. The last test goes through the static
 * Physics calls, which look at the application's scene instead of the fixture's.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/app/Application.h"
#include "engine/core/Layers.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"

#include <functional>

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

class RaycastTest : public PhysicsFixture {
protected:
    static constexpr int TileLayer = 9;
    // Height of the top face of a prism 0.5 high that is centred at y = 0.
    static constexpr float Top = 0.25f;
};

} // namespace

TEST_F(RaycastTest, ARayDownFromAboveAPrismHitsItsTopFace) {
    GameObject& tile = Prism("tile", {0, 0, 0}, 1.0f, 0.5f, TileLayer);
    auto hit = World().Raycast({0.3f, 5, 0.2f}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetCollider(), tile.GetComponent<Collider>());
    EXPECT_EQ(hit->GetRigidbody(), nullptr);
    EXPECT_EQ(hit->GetTransform(), &tile.GetTransform());
    EXPECT_NEAR(hit->Point.y, Top, 1e-5f) << "on the drawn face, not on the collision margin around it";
    EXPECT_NEAR(hit->Point.x, 0.3f, 1e-5f);
    EXPECT_NEAR(hit->Distance, 5.0f - hit->Point.y, 1e-4f);
    EXPECT_NEAR(hit->Normal.y, 1.0f, 1e-4f);
    // The face is 4.75 below the start, so this ray ends 5 cm above it.
    EXPECT_FALSE(World().Raycast({0.3f, 5, 0.2f}, {0, -1, 0}, 4.7f)) << "stops at its length";
    EXPECT_FALSE(World().Raycast({0.3f, 5, 0.2f}, {0, 1, 0}, 10.0f)) << "and goes one way only";
    // A zero vector gives no direction to follow and must count as a miss.
    EXPECT_FALSE(World().Raycast({0.3f, 5, 0.2f}, {0, 0, 0}, 10.0f));
}

struct ShapeCase {
    // Names the object and also the test instance, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Called with the object already at the origin; it adds the collider and, where the case needs
    // it, turns or scales the object first.
    std::function<void(GameObject&)> add;
    /// Where a ray along -z from z = 10 meets the shape, centred at the origin.
    float surfaceZ;
    // Must be close to unit length, because its dot product with the hit's normal has to be within
    // 0.01 of 1, which allows about 8 degrees between them.
    glm::vec3 normal;
};

class RayShapeTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RayShapeTest, MeetsTheSurfaceAndNotFromInside) {
    const ShapeCase& c = GetParam();
    GameObject& o = scene.CreateObject(c.name);
    o.GetTransform().SetPosition({0, 0, 0});
    c.add(o);
    // The ray runs slightly off the z axis, so on the round shapes the expected depth and normal
    // differ from those at the very middle.
    auto hit = World().Raycast({0.1f, 0.05f, 10}, {0, 0, -1}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Point.z, c.surfaceZ, 2e-3f);
    EXPECT_NEAR(hit->Distance, 10.0f - c.surfaceZ, 2e-3f);
    EXPECT_NEAR(glm::dot(hit->Normal, c.normal), 1.0f, 0.01f);
    EXPECT_FALSE(World().Raycast({0.1f, 0.05f, c.surfaceZ - 0.05f}, {0, 0, -1}, 20.0f)) << "a ray from inside misses it";
    // The surface is 10 - surfaceZ away and this ray is 0.1 shorter.
    EXPECT_FALSE(World().Raycast({0.1f, 0.05f, 10}, {0, 0, -1}, 9.9f - c.surfaceZ)) << "short of it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RayShapeTest,
    ::testing::Values(
        ShapeCase{"box", [](GameObject& o) { o.AddComponent<BoxCollider>().SetSize({1, 1, 3}); }, 1.5f, {0, 0, 1}},
        ShapeCase{"turned_box",
                  [](GameObject& o) {
                      // A quarter turn about y brings the 3 m side from x onto z, so the face is
                      // at 1.5.
                      o.GetTransform().SetRotation(Rotation::Euler({0, 90, 0}));
                      o.AddComponent<BoxCollider>().SetSize({3, 1, 1});
                  },
                  1.5f, {0, 0, 1}},
        ShapeCase{"scaled_box",
                  [](GameObject& o) {
                      // The box has its default side of 1 and the scale doubles it along z, which
                      // puts the face at 1 instead of 0.5.
                      o.GetTransform().SetLocalScale({1, 1, 2});
                      o.AddComponent<BoxCollider>();
                  },
                  1.0f, {0, 0, 1}},
        ShapeCase{"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(2.0f); },
                  std::sqrt(4.0f - 0.01f - 0.0025f), {0.05f, 0.025f, 0.998f}},
        ShapeCase{"capsule_along_z",
                  [](GameObject& o) {
                      // The height of 3 includes both round ends, so with a radius of 0.5 the
                      // end's centre is at z = 1. The ray passes 0.1 and 0.05 off the axis and
                      // meets the end at 1 + √(0.25 - 0.0125), about 1.49. The normal is the
                      // offset from that centre divided by the radius.
                      auto& c = o.AddComponent<CapsuleCollider>();
                      c.SetDirection(2);
                      c.SetRadius(0.5f);
                      c.SetHeight(3.0f);
                  },
                  1.0f + std::sqrt(0.25f - 0.0125f), {0.2f, 0.1f, 2.0f * std::sqrt(0.25f - 0.0125f)}},
        ShapeCase{"capsule_across",
                  [](GameObject& o) {
                      // With no direction set the capsule stands along y, and the ray meets its
                      // straight side. Only the x offset of 0.1 matters there: the depth is √(0.25
                      // - 0.01), about 0.49, and the normal has no y part.
                      auto& c = o.AddComponent<CapsuleCollider>();
                      c.SetRadius(0.5f);
                      c.SetHeight(3.0f);
                  },
                  std::sqrt(0.25f - 0.01f), {0.2f, 0, 2.0f * std::sqrt(0.25f - 0.01f)}},
        ShapeCase{"hull",
                  [](GameObject& o) {
                      // The turn lays the prism's axis along z, so the ray meets one of its
                      // hexagon ends, half the height of 2 from the centre.
                      o.GetTransform().SetRotation(Rotation::Euler({90, 0, 0}));
                      o.AddComponent<ConvexHullCollider>().SetPoints(PhysicsTest::HexagonPrism(1.0f, 2.0f));
                  },
                  1.0f, {0, 0, 1}},
        ShapeCase{"plane",
                  [](GameObject& o) {
                      // Turns the plane's upward normal to +z, towards the start of the ray.
                      o.GetTransform().SetRotation(Rotation::Euler({90, 0, 0}));
                      o.AddComponent<PlaneCollider>();
                  },
                  0.0f, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, AMaskedOutOrDeactivatedPrismIsNotHit) {
    GameObject& tile = Prism("tile", {0, 0, 0}, 1.0f, 0.5f, TileLayer);
    const glm::vec3 from{0, 5, 0}, down{0, -1, 0};
    EXPECT_TRUE(World().Raycast(from, down, 10.0f, Layers::MaskOf(TileLayer)));
    EXPECT_FALSE(World().Raycast(from, down, 10.0f, Physics::AllLayers & ~Layers::MaskOf(TileLayer)));
    tile.SetActive(false);
    EXPECT_FALSE(World().Raycast(from, down, 10.0f));
    tile.SetActive(true);
    EXPECT_TRUE(World().Raycast(from, down, 10.0f)) << "back in the world at once for queries";
}

TEST_F(RaycastTest, AProbeFromInsideABodyThatKeepsOutOfQueriesHitsTheFloorBelowIt) {
    GameObject& tile = Prism("tile", {0, 0, 0});
    // A bot's car resting on the tile, probing the floor from a point inside itself.
    Rigidbody& car = Box("car", {0, Top + 0.5f, 0});
    GameObject& volume = scene.CreateObject("volume", &car.GetTransform());
    volume.AddComponent<BoxCollider>().SetIsTrigger(true);
    car.SetExcludeFromQueries(true);
    const glm::vec3 probe = car.GetTransform().Position() + glm::vec3(0, 0.2f, 0);
    // Triggers are asked for on purpose: the car's volume must then be passed over because its
    // body keeps out of queries, not because it is a trigger.
    auto hit = World().Raycast(probe, {0, -1, 0}, 2.0f, Physics::AllLayers, QueryTriggerInteraction::Collide);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetCollider(), tile.GetComponent<Collider>()) << "neither the car's box nor its trigger";

    car.SetExcludeFromQueries(false);
    hit = World().Raycast({0, 3, 0}, {0, -1, 0}, 5.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetRigidbody(), &car) << "from outside, the car is hit again";
}

TEST_F(RaycastTest, TriggersAreSeenOnlyWhenAsked) {
    GameObject& zone = scene.CreateObject("zone");
    zone.AddComponent<SphereCollider>().SetIsTrigger(true);
    const glm::vec3 from{0, 5, 0}, down{0, -1, 0};
    EXPECT_FALSE(World().Raycast(from, down, 10.0f));
    EXPECT_TRUE(World().Raycast(from, down, 10.0f, Physics::AllLayers, QueryTriggerInteraction::Collide));
    // Changes the default for rays that do not say how to treat triggers. A ray that asks for
    // Ignore must still miss the zone.
    Physics::SetQueriesHitTriggers(true);
    EXPECT_TRUE(World().Raycast(from, down, 10.0f));
    EXPECT_FALSE(World().Raycast(from, down, 10.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    // The setting belongs to Physics and not to this scene, so it is put back for the tests that
    // follow.
    Physics::SetQueriesHitTriggers(false);
}

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirstAndNamesTheCompoundChild) {
    Ground(-5.0f);
    Prism("low", {0, -2, 0});
    GameObject& stack = scene.CreateObject("stack");
    stack.GetTransform().SetPosition({0, 2, 0});
    stack.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& lower = stack.AddComponent<BoxCollider>();
    // Puts the lower box at y 1 to 2, below the upper one at 2.5 to 3.5. Both belong to the
    // stack's single body, so a hit has to tell the two colliders apart.
    lower.SetCenter({0, -0.5f, 0});
    GameObject& upperObject = scene.CreateObject("upper", &stack.GetTransform());
    upperObject.GetTransform().SetLocalPosition({0, 1, 0});
    upperObject.SetLayer(TileLayer);
    auto& upper = upperObject.AddComponent<BoxCollider>();
    const std::vector<RaycastHit> hits = World().RaycastAll({0, 10, 0}, {0, -1, 0});
    // One hit for each collider, where the ray enters it: the upper box at distance 6.5, the lower
    // one at 8, the low prism at 11.75 and the ground at 15.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].GetCollider(), &upper);
    EXPECT_NEAR(hits[0].Point.y, 3.5f, 1e-3f);
    EXPECT_EQ(hits[1].GetCollider(), &lower);
    EXPECT_NEAR(hits[1].Point.y, 2.0f, 1e-3f);
    EXPECT_EQ(hits[1].GetRigidbody(), stack.GetComponent<Rigidbody>());
    EXPECT_EQ(hits[2].GetTransform()->GetGameObject().Name(), "low");
    EXPECT_EQ(hits[3].GetTransform()->GetGameObject().Name(), "ground");
    EXPECT_NEAR(hits[3].Distance, 15.0f, 1e-3f);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].Distance, hits[i].Distance);

    // The nearest hit on an allowed layer: the upper box's layer is masked out.
    auto first = World().Raycast({0, 10, 0}, {0, -1, 0}, Physics::Infinity, ~Layers::MaskOf(TileLayer));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->GetCollider(), &lower);
}

TEST_F(RaycastTest, PhysicsRaycastQueriesTheCurrentScene) {
    Application app;
    // Created in the application's scene; the fixture's scene stays empty and plays no part.
    GameObject& tile = app.GetScene().CreateObject("tile");
    tile.AddComponent<BoxCollider>();
    auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetCollider(), tile.GetComponent<Collider>());
    // The default box is 1 m high, so its top at 0.5 lies 4.5 below the start.
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-4f);
    EXPECT_EQ(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}).size(), 1u);
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -9.81f, 0));
}
