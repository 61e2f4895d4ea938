#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

/// A field of resting kinematic tiles, as the match has.
class RestingTest : public PhysicsFixture {
protected:
    void SetUp() override {
        for (int row = 0; row < 10; ++row)
            for (int i = 0; i < 10; ++i) {
                GameObject& tile = Prism("tile", {2.0f * static_cast<float>(i) - 9.0f, 0, 2.0f * static_cast<float>(row) - 9.0f});
                tile.AddComponent<Rigidbody>().SetIsKinematic(true);
            }
    }
};

} // namespace

TEST_F(RestingTest, RestingTilesWaitOutOfBulletsWorldUntilABodyComesNear) {
    Step();
    PhysicsWorld::Statistics s = World().GetStatistics();
    EXPECT_EQ(s.RestingObjects, 100);
    EXPECT_EQ(s.CollisionObjects, 0) << "Bullet holds none of them";

    Rigidbody& crate = Box("crate", {1, 2, 1}, glm::vec3(0.5f));
    Step(60);
    s = World().GetStatistics();
    EXPECT_GT(s.CollisionObjects, 1);
    EXPECT_LT(s.CollisionObjects, 10) << "only the tiles near the crate came in";
    EXPECT_EQ(s.RestingObjects + s.CollisionObjects - 1, 100);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.01f) << "landed on a tile";

    // Carried far off, the crate leaves the tiles alone: they go back to rest after a while.
    crate.SetUseGravity(false);
    crate.GetTransform().SetPosition({100, 5, 100});
    crate.SetVelocity({0, 0, 0});
    Step(5);
    EXPECT_GT(World().GetStatistics().CollisionObjects, 1) << "not at once";
    Step(30);
    EXPECT_EQ(World().GetStatistics().RestingObjects, 100);
    EXPECT_EQ(World().GetStatistics().CollisionObjects, 1);
}

TEST_F(RestingTest, AFastFallingBodyStillLandsOnARestingTile) {
    Step();
    Rigidbody& crate = Box("crate", {5, 60, 3}, glm::vec3(0.5f));
    crate.SetVelocity({0, -30, 0});
    Step(200);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 5.0f, 0.5f) << "on the tile it fell at";
}

TEST_F(RestingTest, ARestingTileThatTheGameMovesIsSweptAndRestsAgain) {
    Step();
    Rigidbody& crate = Box("crate", {1, 0.75f, 1}, glm::vec3(0.5f));
    Step(30);
    // Game code lifts the tile under the crate, then stops.
    GameObject* under = nullptr;
    for (GameObject* o : scene.RootObjects())
        if (o->Name() == "tile" && glm::distance(o->GetTransform().Position(), glm::vec3(1, 0, 1)) < 0.1f) under = o;
    ASSERT_NE(under, nullptr);
    for (int i = 0; i < 25; ++i) {
        under->GetTransform().Translate({0, 0.02f, 0}, Space::World);
        Step();
    }
    EXPECT_FALSE(under->GetComponent<Rigidbody>()->IsSleeping());
    Step(10);
    EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.02f) << "carried up half a metre";
    EXPECT_TRUE(under->GetComponent<Rigidbody>()->IsSleeping());
    // A far tile moved by hand wakes only while it moves, and rests again.
    GameObject& far = *scene.RootObjects()[99];
    far.GetTransform().Translate({0, -0.3f, 0}, Space::World);
    Step();
    EXPECT_FALSE(far.GetComponent<Rigidbody>()->IsSleeping());
    Step(40);
    EXPECT_TRUE(far.GetComponent<Rigidbody>()->IsSleeping());
    auto hit = World().Raycast(far.GetTransform().Position() + glm::vec3(0, 3, 0), {0, -1, 0}, 5.0f);
    ASSERT_TRUE(hit.has_value()) << "queries see resting tiles where they are";
    EXPECT_NEAR(hit->Point.y, -0.3f + 0.25f, 1e-4f);
}

TEST_F(RestingTest, TilesGoingThroughTheMatchCycleAreFoundWhereTheyEnd) {
    Step();
    // Every other tile of the first row sinks, hides, comes back where it vanished and rises to
    // a new height, twice over, as the match's tiles do.
    std::vector<GameObject*> cycling;
    for (GameObject* o : scene.RootObjects())
        if (o->Name() == "tile" && o->GetTransform().Position().z < -8.0f && cycling.size() < 5) cycling.push_back(o);
    ASSERT_EQ(cycling.size(), 5u);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i) {
            for (GameObject* o : cycling) o->GetTransform().Translate({0, -0.1f, 0}, Space::World);
            Step();
        }
        for (GameObject* o : cycling) o->SetActive(false);
        Step(3);
        for (GameObject* o : cycling) {
            EXPECT_FALSE(World().Raycast(o->GetTransform().Position() + glm::vec3(0, 3, 0), {0, -1, 0}, 5.0f))
                << "a hidden tile is out of every query";
            o->SetActive(true);
        }
        for (int i = 0; i < 13; ++i) {
            for (GameObject* o : cycling) o->GetTransform().Translate({0, 0.1f, 0}, Space::World);
            Step();
        }
        Step(3);
    }
    Step(30);
    EXPECT_EQ(World().GetStatistics().RestingObjects, 100) << "back out of Bullet's world after the grace time";
    for (GameObject* o : cycling) {
        EXPECT_TRUE(o->GetComponent<Rigidbody>()->IsSleeping());
        const glm::vec3 p = o->GetTransform().Position();
        ASSERT_NEAR(p.y, 0.6f, 1e-4f);
        auto hit = World().Raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, 5.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->Point.y, 0.6f + 0.25f, 1e-4f) << "found at its new height, not where it rested before";
    }
    // A crate dropped on one lands on its new top: bodies bring it in by its new bounds.
    const glm::vec3 top = cycling[2]->GetTransform().Position();
    Rigidbody& crate = Box("crate", top + glm::vec3(0, 2, 0), glm::vec3(0.5f));
    Step(80);
    EXPECT_NEAR(crate.GetTransform().Position().y, top.y + 0.25f + 0.25f, 0.01f);
}

// A resting tile holds no Bullet body until one comes near; before that and after it has gone back
// to rest, the tile must still answer and obey like any body.
TEST_F(RestingTest, ATileRestingWithoutItsBulletBodyStillAnswersAndObeys) {
    Step();
    // A crate comes near the tile at (1, 0, 1) and is taken away: that tile goes back to rest.
    Rigidbody& crate = Box("crate", {1, 0.75f, 1}, glm::vec3(0.5f));
    Step(30);
    ASSERT_LT(World().GetStatistics().RestingObjects, 100) << "the crate brought tiles in";
    crate.GetGameObject().SetActive(false);
    Step(40);
    ASSERT_EQ(World().GetStatistics().RestingObjects, 100);

    struct Case {
        const char* name;
        glm::vec3 position;
    };
    for (const Case& test : {Case{"never neared", {7, 0, 7}}, Case{"back to rest", {1, 0, 1}}}) {
        SCOPED_TRACE(test.name);
        GameObject* tile = nullptr;
        for (GameObject* o : scene.RootObjects())
            if (o->Name() == "tile" && glm::distance(o->GetTransform().Position(), test.position) < 0.1f) tile = o;
        ASSERT_NE(tile, nullptr);
        Rigidbody& body = *tile->GetComponent<Rigidbody>();
        EXPECT_TRUE(body.IsInWorld());
        EXPECT_TRUE(body.IsSleeping());
        EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
        EXPECT_EQ(body.Position(), test.position);

        const glm::vec3 above = test.position + glm::vec3(0, 3, 0);
        body.SetExcludeFromQueries(true);
        EXPECT_FALSE(World().Raycast(above, {0, -1, 0}, 5.0f)) << "kept out of queries while resting";
        body.SetExcludeFromQueries(false);
        auto hit = World().Raycast(above, {0, -1, 0}, 5.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->GetCollider()->GetGameObject(), tile);

        // Made dynamic, it falls like any body.
        body.SetUseGravity(true);
        body.SetIsKinematic(false);
        Step(25);
        const float fallenMetres = 0.5f * 9.81f * 0.5f * 0.5f;
        EXPECT_NEAR(tile->GetTransform().Position().y, -fallenMetres, 0.1f);
        EXPECT_LT(body.Velocity().y, -4.0f);
        for (GameObject* o : scene.RootObjects()) {
            if (o->Name() != "tile" || !o->GetComponent<Rigidbody>()->IsKinematic()) continue;
            EXPECT_EQ(o->GetTransform().Position().y, 0.0f) << "the others stay";
        }
    }
}
