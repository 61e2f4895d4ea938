/*
 * Runs bodies through a physics world in fixed steps and compares poses, velocities and sleep
 * states with values worked out by hand. Most tests build objects with the fixture's helpers,
 * advance time with Step and then read results from the body or its transform. Game code may move
 * an object through either of the two, so several tests change one side and check the other after
 * a step. The expected numbers rest on a step of 0.02 s, so step counts stand for durations: 50
 * steps are one second. The frame-loop test builds its own Application instead and lets frames
 * drive the steps.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/app/Application.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

class RigidbodyTest : public PhysicsFixture {};

// Expected velocities are written as an acceleration times this value, so they follow the engine's
// default step.
constexpr float StepSeconds = Time::DefaultFixedDeltaTime;

} // namespace

TEST_F(RigidbodyTest, ABoxDroppedOnThePlaneComesToRestOnIt) {
    Ground();
    Rigidbody& box = Box("box", {0, 3, 0});
    // The fall from a centre height of 3 to 0.5 takes about 0.71 s, some 36 steps; the rest of the
    // 3 s lets the contact settle.
    Step(150);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f) << "resting on its face";
    EXPECT_NEAR(glm::length(box.Velocity()), 0.0f, 0.05f);
    Step(150);
    EXPECT_TRUE(box.IsSleeping()) << "a body at rest falls asleep";
    // The height is checked again because falling asleep must not shift the body.
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(RigidbodyTest, AKinematicBodyIgnoresGravityAndImpulsesUntilItIsMadeDynamic) {
    Rigidbody& box = Box("box", {0, 3, 0}, glm::vec3(1.0f), true);
    // All three calls must leave no trace, neither now nor after the switch to dynamic: a stored
    // upward impulse would spoil the falling speed checked below.
    box.AddImpulse({0, 10, 0});
    box.AddForce({100, 0, 0});
    box.SetVelocity({1, 1, 1});
    Step(20);
    EXPECT_EQ(box.GetTransform().Position(), glm::vec3(0, 3, 0));
    EXPECT_EQ(box.Velocity(), glm::vec3(0.0f));

    box.SetIsKinematic(false);
    // Ten steps are 0.2 s, which gives a speed of about -1.96 and a drop of about 0.22, so both
    // bounds leave room.
    Step(10);
    EXPECT_LT(box.GetTransform().Position().y, 2.9f) << "falls once dynamic";
    EXPECT_LT(box.Velocity().y, -1.0f);

    // And back: it stops where it is and stays there.
    box.SetIsKinematic(true);
    const glm::vec3 frozen = box.GetTransform().Position();
    Step(10);
    EXPECT_EQ(box.GetTransform().Position(), frozen);
    EXPECT_EQ(box.Velocity(), glm::vec3(0.0f));
}

// One row of the table. The body starts at rest, so the expected change is also the whole velocity
// to be read afterwards.
struct ForceCase {
    const char* name;
    float mass;
    ForceMode mode;
    glm::vec3 force;
    glm::vec3 expectedDeltaV;
    /// Impulses and velocity changes act at once; forces and accelerations over the next step.
    bool atOnce;
};

class ForceTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ChangesTheVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    Rigidbody& box = Box("box", {0, 0, 0});
    box.SetUseGravity(false);
    box.SetMass(c.mass);
    // Gravity is off as well, so nothing but the tested force can change the velocity.
    box.SetAngularDrag(0.0f);
    // A step before the force shows that the body really is at rest, which makes the later
    // readings pure differences.
    Step();
    ASSERT_EQ(box.Velocity(), glm::vec3(0.0f));
    box.AddForce(c.force, c.mode);
    if (c.atOnce) {
        const glm::vec3 v = box.Velocity();
        EXPECT_NEAR(v.x, c.expectedDeltaV.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expectedDeltaV.y, 1e-5f);
        EXPECT_NEAR(v.z, c.expectedDeltaV.z, 1e-5f);
    } else {
        EXPECT_EQ(box.Velocity(), glm::vec3(0.0f)) << "a force acts in the step, not before";
    }
    // After this step both kinds must show the same total: a force has now acted, and an impulse
    // must not be applied a second time.
    Step();
    const glm::vec3 v = box.Velocity();
    EXPECT_NEAR(v.x, c.expectedDeltaV.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expectedDeltaV.y, 1e-5f);
    EXPECT_NEAR(v.z, c.expectedDeltaV.z, 1e-5f);
    // In force_1kg the speed must stay at 10 * 0.02 = 0.2; a force that was not cleared after its
    // step would bring it to 0.4.
    Step();
    EXPECT_NEAR(box.Velocity().x, c.expectedDeltaV.x, 1e-5f) << "a force lasts one step only";
}

// Force and Impulse divide by the mass, the other two modes ignore it, which is why those use 4
// kg. For example, force_4kg gives 10 / 4 * 0.02 = 0.05, and impulse_4kg gives 5 / 4 = 1.25 with
// no step time involved.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceTest,
    ::testing::Values(ForceCase{"force_1kg", 1.0f, ForceMode::Force, {10, 0, 0}, {10 * StepSeconds, 0, 0}, false},
                      ForceCase{"force_4kg", 4.0f, ForceMode::Force, {10, 0, 0}, {2.5f * StepSeconds, 0, 0}, false},
                      ForceCase{"force_2kg_oblique", 2.0f, ForceMode::Force, {3, -4, 8}, {1.5f * StepSeconds, -2 * StepSeconds, 4 * StepSeconds}, false},
                      ForceCase{"acceleration_4kg", 4.0f, ForceMode::Acceleration, {10, 0, 0}, {10 * StepSeconds, 0, 0}, false},
                      ForceCase{"impulse_1kg", 1.0f, ForceMode::Impulse, {0, 5, 0}, {0, 5, 0}, true},
                      ForceCase{"impulse_4kg", 4.0f, ForceMode::Impulse, {0, 5, 0}, {0, 1.25f, 0}, true},
                      ForceCase{"impulse_half_kg", 0.5f, ForceMode::Impulse, {-1, 0, 2}, {-2, 0, 4}, true},
                      ForceCase{"velocity_change_4kg", 4.0f, ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}, true}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, AddImpulseIsAnImpulse) {
    Rigidbody& box = Box("box", {0, 0, 0});
    box.SetUseGravity(false);
    box.SetMass(2.0f);
    // No mode is passed and no step is run: 3 / 2 kg must show as 1.5 straight away.
    box.AddImpulse({0, 3, 0});
    EXPECT_NEAR(box.Velocity().y, 1.5f, 1e-6f);
}

TEST_F(RigidbodyTest, GravityPullsAtTheWorldsGravityAndDragSlowsBySpeedTimesStep) {
    Rigidbody& falling = Box("falling", {0, 100, 0});
    Rigidbody& dragged = Box("dragged", {10, 100, 0});
    dragged.SetUseGravity(false);
    dragged.SetDrag(5.0f);
    dragged.SetVelocity({10, 0, 0});
    Step();
    EXPECT_NEAR(falling.Velocity().y, -9.81f * StepSeconds, 1e-5f);
    // Drag is linear in the step: 10 * (1 - 5 * 0.02) = 9. An exponential decay would give about
    // 9.05 and miss the tolerance.
    EXPECT_NEAR(dragged.Velocity().x, 10.0f * (1.0f - 5.0f * StepSeconds), 1e-4f);

    // The new gravity must reach bodies already in the world, but not the one that opted out. The
    // falling body goes from -0.1962 to -0.2162.
    World().SetGravity({0, -1, 0});
    Step();
    EXPECT_NEAR(falling.Velocity().y, -9.81f * StepSeconds - 1.0f * StepSeconds, 1e-5f);
    EXPECT_NEAR(dragged.Velocity().y, 0.0f, 1e-6f) << "a body without gravity stays without it";
}

TEST_F(RigidbodyTest, FrozenAxesNeitherMoveNorTurn) {
    Ground();
    Rigidbody& box = Box("box", {0, 2, 0});
    box.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // Tilted, it would tip over and settle flat if it could turn.
    box.GetTransform().SetRotation(Rotation::Euler({0, 0, 30}));
    const glm::quat start = box.GetTransform().Rotation();
    // The push is equal along x and z, so the free z axis shows that the impulse worked while x
    // was held.
    box.AddImpulse({5, 0, 5});
    Step(100);
    EXPECT_NEAR(box.GetTransform().Position().x, 0.0f, 1e-5f);
    EXPECT_GT(box.GetTransform().Position().z, 0.5f);
    EXPECT_NEAR(Rotation::Angle(box.GetTransform().Rotation(), start), 0.0f, 0.01f);
}

TEST_F(RigidbodyTest, ADynamicBodyWritesItsPoseAndTakesThePoseTheGameGivesItsTransform) {
    Rigidbody& car = Box("car", {0, 0.5f, 0}, {1, 0.5f, 2});
    car.SetUseGravity(false);
    // Keeps the resting car awake through the 20 idle steps, so the test does not depend on a
    // force waking it.
    car.SetSleepingAllowed(false);
    Step(20);
    // The game turns the car by its transform, not through the physics.
    car.GetTransform().Rotate(glm::vec3(0, 1, 0), 90.0f);
    car.AddForce(car.GetTransform().Forward() * 400.0f);
    Step();
    EXPECT_GT(car.Velocity().x, 1.0f) << "pushed along its new forward (+x)";
    EXPECT_NEAR(car.Velocity().z, 0.0f, 1e-3f);
    // If the step wrote an older pose back over the transform, the car would face +z again.
    EXPECT_NEAR(Vec::Angle(car.GetTransform().Forward(), {1, 0, 0}), 0.0f, 0.5f);
    EXPECT_EQ(car.Position(), car.GetTransform().Position());
}

TEST_F(RigidbodyTest, AnOffsetColliderTurnsTheBodyAboutItsCentre) {
    GameObject& o = scene.CreateObject("spinner");
    o.GetTransform().SetPosition({0, 5, 0});
    auto& body = o.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    o.AddComponent<BoxCollider>().SetCenter({0, 0, 2});
    // Angular velocity is in degrees per second: 90 over 50 steps of 0.02 s is the quarter turn.
    body.SetAngularVelocity({0, 90, 0});
    Step(50);
    // A quarter turn (forward towards right) about the collider's centre at (0, 5, 2) moves the
    // object's origin from behind the centre, (0, 5, 0), to its left, (-2, 5, 2).
    const glm::vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, -2.0f, 0.02f);
    EXPECT_NEAR(p.z, 2.0f, 0.02f);
    EXPECT_NEAR(body.AngularVelocity().y, 90.0f, 0.01f);
}

TEST_F(RigidbodyTest, KinematicTilesSleepAtRestAndWakeOnlyWhileTheyMove) {
    std::vector<Rigidbody*> tiles;
    for (int i = 0; i < 5; ++i) {
        GameObject& o = Prism("tile" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0});
        auto& body = o.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        tiles.push_back(&body);
    }
    // One step without movement is enough for a kinematic body to count as resting.
    Step();
    for (Rigidbody* t : tiles) EXPECT_TRUE(t->IsSleeping());
    EXPECT_EQ(World().GetStatistics().ActiveObjects, 0) << "a resting field costs Bullet nothing";

    // Game code sinks one tile by its height, as the field does.
    Transform& sinking = tiles[2]->GetTransform();
    for (int i = 0; i < 5; ++i) {
        sinking.SetPosition(sinking.Position() - glm::vec3(0, 0.02f, 0));
        Step();
        EXPECT_FALSE(tiles[2]->IsSleeping());
        // The speed of a kinematic body comes from how far its transform moved since the last
        // step: -0.02 / 0.02 = -1.
        EXPECT_NEAR(tiles[2]->Velocity().y, -1.0f, 1e-3f) << "swept at 0.02 m per 0.02 s step";
        // Only the moved tile may be active; its neighbours sleep on.
        EXPECT_EQ(World().GetStatistics().ActiveObjects, 1);
    }
    Step();
    EXPECT_TRUE(tiles[2]->IsSleeping()) << "a step without a move puts it back to sleep";
    EXPECT_EQ(tiles[2]->Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, ABodyOnASinkingTileIsWokenAndFollowsItButADrivenBodyNeverSleeps) {
    GameObject& tile = Prism("tile", {0, 0, 0}, 2.0f);
    tile.AddComponent<Rigidbody>().SetIsKinematic(true);
    // This tile has no Rigidbody, so it tests the same sinking for a plain static collider.
    GameObject& staticTile = Prism("static tile", {6, 0, 0}, 2.0f);
    // With the tile's top at 0.25, a box of size 0.5 rests with its centre at 0.5; it starts 0.25
    // higher and drops into place.
    Rigidbody& crate = Box("crate", {0, 0.75f, 0}, glm::vec3(0.5f));
    Rigidbody& staticCrate = Box("static crate", {6, 0.75f, 0}, glm::vec3(0.5f));
    Rigidbody& car = Box("car", {0.8f, 0.75f, 0.8f}, glm::vec3(0.5f));
    car.SetSleepingAllowed(false);
    Step(200);
    // Both crates must sleep before the tiles move, or the test would not show that sinking wakes
    // them.
    ASSERT_TRUE(crate.IsSleeping());
    ASSERT_TRUE(staticCrate.IsSleeping());
    EXPECT_FALSE(car.IsSleeping());

    // Fifty moves of 0.01 lower each tile by 0.5 in all, slowly enough for the boxes to keep up.
    for (int i = 0; i < 50; ++i) {
        tile.GetTransform().SetPosition(tile.GetTransform().Position() - glm::vec3(0, 0.01f, 0));
        staticTile.GetTransform().SetPosition(staticTile.GetTransform().Position() - glm::vec3(0, 0.01f, 0));
        Step();
    }
    Step(10);
    // Each tile's top went from 0.25 down to -0.25: the boxes rest on it, centred 0.25 above.
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.0f, 0.01f) << "followed the kinematic tile down";
    EXPECT_NEAR(staticCrate.GetTransform().Position().y, 0.0f, 0.01f) << "followed the static tile down";
    EXPECT_NEAR(car.GetTransform().Position().y, 0.0f, 0.01f);

    EXPECT_FALSE(car.IsSleeping());
}

TEST_F(RigidbodyTest, TheFrameLoopStepsTheWorldAtTheFixedStep) {
    Application app;
    GameObject& o = app.GetScene().CreateObject("ball");
    o.GetTransform().SetPosition({0, 10, 0});
    auto& body = o.AddComponent<Rigidbody>();
    o.AddComponent<SphereCollider>();
    app.RunFrames(60); // one second at 60 frames per second: 50 steps of 0.02 s
    EXPECT_EQ(app.GetScene().System<PhysicsWorld>().GetStatistics().Steps, 50u);
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
    // Speed is updated before position, so step k moves the ball by k * 9.81 * 0.02². Summed over
    // 50 steps that is 1275 * 0.0004 * 9.81, or 0.5 * 9.81 * 1.02, about 5.0.
    EXPECT_NEAR(o.GetTransform().Position().y, 10.0f - 0.5f * 9.81f * 1.02f, 0.01f);
}

TEST_F(PhysicsFixture, AColliderResizedWhileOutOfTheWorldComesBackWithItsNewSize) {
    Rigidbody& box = Box("box", {0, 0, 0}, glm::vec3(1.0f), true);
    Step();
    ASSERT_TRUE(World().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    EXPECT_NEAR(World().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f)->Point.y, 0.5f, 1e-4f);
    box.GetGameObject().SetActive(false);
    // The size changes while the object is inactive, so reactivation must pick up the new shape.
    // The ray from above then hits at half the size: 1.5 instead of 0.5.
    box.GetComponent<BoxCollider>()->SetSize(glm::vec3(3.0f));
    box.GetGameObject().SetActive(true);
    Step();
    auto hit = World().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Point.y, 1.5f, 1e-4f);
}
