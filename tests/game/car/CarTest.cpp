#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/arena/Arena.h"
#include "game/arena/Ticker.h"
#include "game/core/Car.h"
#include "game/core/CarView.h"
#include "game/core/GameField.h"

namespace Quorvane::Core {
namespace {

using Testing::Arena;

/// A car in motion high above everything, without gravity: only the car's own forces move it.
Car& FloatingCar(Arena& arena, const glm::vec3& position = {0.0f, 50.0f, 0.0f}, float yaw = 0.0f, bool gloves = false) {
    Car& car = arena.AddCar(position, yaw, gloves);
    car.StartMotion();
    car.RigidBody()->SetUseGravity(false);
    return car;
}

glm::vec3 Velocity(Car& car) { return car.RigidBody()->Velocity(); }

TEST(CarDriveTest, NoForceAtAllAtExactlyTheTopSpeed) {
    // Top speed 5 and a velocity of (3, 0, 4): |v|² is exactly 25.
    Arena arena([](nlohmann::ordered_json& json) { json["maxVelocity"] = 5; });
    Car& car = FloatingCar(arena);
    car.RigidBody()->SetVelocity({3.0f, 0.0f, 4.0f});
    arena.RunSteps(1);
    // Neither push nor grip: only the air drag slows it, evenly.
    const glm::vec3 v = Velocity(car);
    EXPECT_NEAR(v.x / v.z, 0.75f, 1e-4f);
    EXPECT_LT(glm::length(v), 5.0f);
    EXPECT_GT(glm::length(v), 4.95f);

    // Just below the top speed the grip works against the sideways slide and the push adds speed.
    Car& other = FloatingCar(arena, {20.0f, 50.0f, 0.0f});
    other.RigidBody()->SetVelocity({2.99f, 0.0f, 3.99f});
    arena.RunSteps(1);
    const glm::vec3 w = Velocity(other);
    EXPECT_LT(w.x, 2.99f - 0.3f);
    EXPECT_GT(w.z, 3.99f);
}

TEST(CarDriveTest, ADriftFastEnoughTakesAllPushAwayButKeepsTheGrip) {
    // force / driftSlowdown = 25 / 10 = 2.5: sliding sideways at 3 leaves no push.
    Arena arena([](nlohmann::ordered_json& json) { json["driftSlowdown"] = 10; });
    Car& car = FloatingCar(arena);
    car.RigidBody()->SetVelocity({3.0f, 0.0f, 0.0f});
    arena.RunSteps(1);
    const glm::vec3 v = Velocity(car);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    const auto& config = arena.config;
    // Grip: Δv = -s × sideDrag / mass × step (mass 1), then the drag.
    EXPECT_NEAR(v.x, 3.0f - 3.0f * config.SideDrag() * 0.02f, 0.05f);
}

TEST(CarDriveTest, FromStandstillTheCarReachesAndHoldsItsTopSpeedOnTheFloor) {
    Arena arena;
    arena.AddGround();
    GameField field(arena.Scene(), arena.config);
    field.GenerateField();
    // From the player's start point straight across the field.
    Car& car = arena.AddCar({0.0f, 10.0f, -7.0f}, 0.0f);
    car.StartMotion();
    float highest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        arena.app.RunFrame();
        highest = std::max(highest, car.GetTransform().Position().y);
        EXPECT_GE(car.ContiguousHexagonsCount(), 1) << frame;
    }
    const glm::vec3 v = Velocity(car);
    const float top = arena.config.MaxVelocity();
    EXPECT_GT(v.z, top * 0.9f);
    EXPECT_LT(glm::length(v), top * 1.05f);
    EXPECT_NEAR(v.x, 0.0f, 0.2f);
    // It rolls over the seams between the tiles: it neither sinks into them nor jumps off them.
    EXPECT_GT(car.GetTransform().Position().y, 9.99f);
    EXPECT_LT(highest, 10.1f);
}

TEST(CarDriveTest, TurningRotatesTheCarAndTheGripBendsItsPath) {
    Arena arena;
    Car& car = FloatingCar(arena);
    auto& ticker = arena.Scene().CreateObject("Wheel").AddComponent<Testing::Ticker>();
    ticker.OnFixedUpdate = [&car] { car.Turn(1.0f); };
    arena.RunSeconds(1.0f);
    const auto& config = arena.config;
    // At full steering the turning speed settles at `yaw` degrees per step.
    EXPECT_NEAR(car.YawSpeed(), config.Yaw(), 1e-3f);
    // The velocity follows the heading with a little slide (the drift), never ahead of it.
    const glm::vec3 v = Velocity(car);
    const glm::vec3 forward = car.GetTransform().Forward();
    const float slip = std::acos(glm::dot(glm::normalize(v), forward)) * 57.29578f;
    EXPECT_GT(slip, 1.0f);
    EXPECT_LT(slip, 45.0f);
}

TEST(CarDriveTest, StopTurnHalvesTheTurningSpeedAndKeepsTheHeading) {
    Arena arena([](nlohmann::ordered_json& json) { json["yawDeceleration"] = 0.5; });
    Car& car = FloatingCar(arena);
    auto& ticker = arena.Scene().CreateObject("Wheel").AddComponent<Testing::Ticker>();
    bool steering = true;
    ticker.OnFixedUpdate = [&] {
        if (steering) car.Turn(1.0f);
    };
    arena.RunSeconds(0.5f);
    steering = false;
    const float speed = car.YawSpeed();
    const glm::quat heading = car.GetTransform().Rotation();
    car.StopTurn();
    EXPECT_FLOAT_EQ(car.YawSpeed(), speed * 0.5f);
    car.StopTurn();
    EXPECT_FLOAT_EQ(car.YawSpeed(), speed * 0.25f);
    EXPECT_LT(Engine::Rotation::Angle(heading, car.GetTransform().Rotation()), 1e-3f);
    // The front wheels show the decaying speed at the next physics step.
    arena.RunSteps(1);
    const auto& config = arena.config;
    for (const auto& wheel : car.View()->TurningWheels()) {
        float y = wheel->LocalEulerAngles().y;
        if (y > 180.0f) y -= 360.0f;
        EXPECT_NEAR(y, config.WheelsMaxAngle() * car.YawSpeed() / config.Yaw(), 1e-2f);
    }
}

TEST(CarDriveTest, TheBodyRollsIntoATurnUpToItsLimitAndLevelsAfterwards) {
    Arena arena;
    Car& car = FloatingCar(arena);
    auto& ticker = arena.Scene().CreateObject("Wheel").AddComponent<Testing::Ticker>();
    bool steering = true;
    ticker.OnFixedUpdate = [&] {
        if (steering) car.Turn(1.0f);
    };
    arena.RunSeconds(1.0f);
    auto roll = [&] {
        float z = car.meshTransform->LocalEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    const auto& config = arena.config;
    // Turning right rolls the body about its forward axis, up to the limit and a step beyond.
    EXPECT_GT(std::abs(roll()), config.MaxAllowedRoll() - config.Roll());
    EXPECT_LT(std::abs(roll()), config.MaxAllowedRoll() + config.Roll() + 1e-3f);
    steering = false;
    arena.RunSeconds(1.0f);
    EXPECT_NEAR(roll(), 0.0f, 1e-3f);
}

TEST(CarDriveTest, NothingMovesBeforeTheMotionStartsAndStopMotionFreezesTheCar) {
    Arena arena;
    arena.AddGround();
    Car& car = arena.AddCar({0.0f, 10.0f, 0.0f});
    const glm::vec3 start = car.GetTransform().Position();
    car.Turn(1.0f);
    car.Jump();
    arena.RunSeconds(1.0f);
    // Kinematic and switched off: it hangs where it stands, in the air, untouched.
    EXPECT_EQ(car.GetTransform().Position(), start);
    EXPECT_FLOAT_EQ(car.YawSpeed(), 0.0f);
    EXPECT_FALSE(car.triggerCollider->Enabled());

    car.StartMotion();
    EXPECT_TRUE(car.triggerCollider->Enabled());
    arena.RunSeconds(0.5f);
    EXPECT_LT(car.GetTransform().Position().y, start.y - 0.5f);  // falling now
    car.StopMotion();
    const glm::vec3 frozen = car.GetTransform().Position();
    arena.RunSeconds(0.5f);
    EXPECT_EQ(car.GetTransform().Position(), frozen);
    EXPECT_TRUE(car.RigidBody()->IsKinematic());
    EXPECT_EQ(Velocity(car), glm::vec3(0.0f));
    EXPECT_FALSE(car.triggerCollider->Enabled());
    EXPECT_EQ(car.meshTransform->LocalRotation(), Engine::Rotation::Identity());
}

TEST(CarJumpTest, OneJumpPerIntervalAndExactlyTheIntervalIsTooSoon) {
    Arena arena([](nlohmann::ordered_json& json) { json["minJumpInterval"] = 0.5; });
    Car& car = FloatingCar(arena);
    int jumps = 0;
    car.Jumped.Subscribe([&] { ++jumps; });
    // Requests come from the physics step, as the bot's do.
    auto& ticker = arena.Scene().CreateObject("Driver").AddComponent<Testing::Ticker>();
    int step = 0;
    std::vector<int> requests;
    bool exactRequestAccepted = true;
    bool askedExactly = false;
    bool askedAfter = false;
    ticker.OnFixedUpdate = [&] {
        ++step;
        for (int at : requests)
            if (at == step) car.Jump();
        if (jumps != 1) return;
        const float since = static_cast<float>(Engine::Time::GameTime() - car.LastJumpTime());
        if (!askedExactly && std::abs(since - 0.5f) < 1e-4f) {
            askedExactly = true;
            car.Jump();
            exactRequestAccepted = car.WaitForJump();
        } else if (askedExactly && !askedAfter) {
            askedAfter = true;
            car.Jump();
        }
    };
    // After 0.6 s, so that more than an interval has passed since the start; two requests 0.1 s apart.
    requests = {30, 35};
    arena.RunSteps(40);
    EXPECT_EQ(jumps, 1);
    const float jumpedAt = car.LastJumpTime();
    // Exactly one interval after the jump the request is refused; a step later it is accepted.
    arena.RunSteps(30);
    EXPECT_TRUE(askedExactly);
    EXPECT_FALSE(exactRequestAccepted);
    EXPECT_EQ(jumps, 2);
    // Applied at the step of the request or the next one (the car's own step may come first).
    EXPECT_GT(car.LastJumpTime(), jumpedAt + 0.52f - 1e-4f);
    EXPECT_LT(car.LastJumpTime(), jumpedAt + 0.54f + 1e-4f);
}

// The same rule over a hundred jumps at every kind of moment: a request 25 physics steps (one
// interval of 0.5 s) after the last jump is refused even where the floats of the two moments
// round apart; the step after, it is accepted.
TEST(CarJumpTest, ExactlyTheIntervalIsTooSoonAtEveryMoment) {
    Arena arena([](nlohmann::ordered_json& json) { json["minJumpInterval"] = 0.5; });
    Car& car = FloatingCar(arena);
    double jumpedAt = -1.0;
    // Asks every step until the car jumps, and once more exactly one interval after each jump.
    bool wantJump = true;
    car.Jumped.Subscribe([&] {
        jumpedAt = Engine::Time::GameTime();
        wantJump = false;
    });
    auto& ticker = arena.Scene().CreateObject("Driver").AddComponent<Testing::Ticker>();
    int exactRequests = 0;
    std::vector<double> acceptedAt;
    ticker.OnFixedUpdate = [&] {
        const double stepsSince = (Engine::Time::GameTime() - jumpedAt) / Engine::Time::FixedDeltaTime();
        if (jumpedAt >= 0.0 && std::lround(stepsSince) == 25) {
            ++exactRequests;
            car.Jump();
            if (car.WaitForJump()) acceptedAt.push_back(jumpedAt);
            wantJump = true;
        } else if (wantJump) {
            car.Jump();
        }
    };
    arena.RunSteps(3000);
    EXPECT_GT(exactRequests, 80);
    EXPECT_TRUE(acceptedAt.empty()) << acceptedAt.size() << " requests exactly one interval after a jump were "
                                    << "accepted, the first after the jump at " << acceptedAt.front() << " s";
}

TEST(CarJumpTest, AJumpIsAnUpwardImpulseWithItsEffectAndThereIsNoGroundCheck) {
    Arena arena;
    Car& car = FloatingCar(arena);
    arena.RunSeconds(1.0f);
    car.Jump();
    const std::size_t objects = arena.Scene().ObjectCount();
    arena.RunSteps(1);
    const auto& config = arena.config;
    // The impulse, less one step of air drag.
    EXPECT_NEAR(Velocity(car).y, config.JumpForce().y / car.RigidBody()->Mass(), 0.05f);
    // The effect is in the scene for 3 seconds.
    EXPECT_GT(arena.Scene().ObjectCount(), objects);
    EXPECT_NE(arena.Scene().Find(config.JumpEffect()->Name()), nullptr);
    arena.RunSeconds(3.1f);
    EXPECT_EQ(arena.Scene().Find(config.JumpEffect()->Name()), nullptr);
}

/// Two cars driving head on into each other, with or without gloves.
struct HeadOn {
    bool firstHasGloves;
    bool secondHasGloves;
};

TEST(CarCollisionTest, GlovesDecideWhoIsPushedAndWhoBouncesOff) {
    for (HeadOn c : std::vector<HeadOn>{{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(std::to_string(c.firstHasGloves) + " " + std::to_string(c.secondHasGloves));
        Arena arena;
        const auto& config = arena.config;
        Car& a = FloatingCar(arena, {0.0f, 50.0f, 0.0f}, 0.0f, c.firstHasGloves);
        Car& b = FloatingCar(arena, {0.0f, 50.0f, 4.6f}, 180.0f, c.secondHasGloves);
        ASSERT_EQ(a.HasGloves(), c.firstHasGloves);
        struct Report {
            Car* self;
            Car* other;
            bool gloves;
        };
        std::vector<Report> reports;
        for (Car* car : {&a, &b}) {
            car->Hit.Subscribe([&](Car& self, Car& other) { reports.push_back({&self, &other, false}); });
            car->HitWithGloves.Subscribe([&](Car& self, Car& other) { reports.push_back({&self, &other, true}); });
        }
        ASSERT_TRUE(arena.app.RunUntil([&] { return !reports.empty(); }, 120));
        // Both sides report the same kind of hit, each naming itself first.
        ASSERT_EQ(reports.size(), 2u);
        const bool gloves = c.firstHasGloves || c.secondHasGloves;
        for (const Report& r : reports) {
            EXPECT_EQ(r.gloves, gloves);
            EXPECT_NE(r.self, r.other);
        }
        // The impulses are in: read the speeds along the line between the cars (a drives +z).
        const glm::vec3 va = Velocity(a);
        const glm::vec3 vb = Velocity(b);
        auto expectPushedBack = [&](const glm::vec3& v, float towardsOther, float horizontal, float vertical) {
            EXPECT_LT(v.z * towardsOther, -horizontal * 0.7f);
            EXPECT_NEAR(v.y, vertical, 0.2f + vertical * 0.1f);
        };
        auto expectNotPushed = [&](const glm::vec3& v, float towardsOther) {
            // The contact stopped it; nothing threw it back.
            EXPECT_GT(v.z * towardsOther, -1.0f);
            EXPECT_NEAR(v.y, 0.0f, 0.05f);
        };
        const float rebound = config.ReboundFromGlovesForce();
        const float hop = rebound * config.ReboundFromGlovesJumpHeight();
        if (!gloves) {
            expectPushedBack(va, 1.0f, config.CollisionForce(), 0.0f);
            expectPushedBack(vb, -1.0f, config.CollisionForce(), 0.0f);
        } else {
            if (c.secondHasGloves)
                expectPushedBack(va, 1.0f, rebound, hop);
            else
                expectNotPushed(va, 1.0f);
            if (c.firstHasGloves)
                expectPushedBack(vb, -1.0f, rebound, hop);
            else
                expectNotPushed(vb, -1.0f);
        }
    }
}

TEST(CarFloorTest, LeavingTheLastTileIsReportedOnceAndLandingCountsAgain) {
    Arena arena;
    arena.AddTile({0.0f, 10.0f, 0.0f});
    arena.AddTile({1.7320508f, 10.0f, 0.0f});
    Car& car = arena.AddCar({0.9f, 10.0f, 1.0f});
    std::vector<std::string> events;
    car.TouchedHexagon.Subscribe([&](Engine::GameObject&) { events.push_back("touched " + std::to_string(car.ContiguousHexagonsCount())); });
    car.LostTouchWithPlatform.Subscribe([&] { events.push_back("lost " + std::to_string(car.ContiguousHexagonsCount())); });
    // Motion on without the drive: the car stands across the seam of the two tiles.
    car.RigidBody()->SetIsKinematic(false);
    car.triggerCollider->SetEnabled(true);
    arena.RunSteps(5);
    EXPECT_EQ(events, (std::vector<std::string>{"touched 1", "touched 2"}));
    EXPECT_EQ(car.ContiguousHexagonsCount(), 2);

    // A hop straight up: off both tiles, and back.
    events.clear();
    car.RigidBody()->AddImpulse({0.0f, 5.0f, 0.0f});
    arena.RunSeconds(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"lost 0", "touched 1", "touched 2"}));
    EXPECT_EQ(car.ContiguousHexagonsCount(), 2);
}

TEST(CarFloorTest, ATileVanishingUnderACarLeavesTheCountTrue) {
    Arena arena;
    Engine::GameObject& tile = arena.AddTile({0.0f, 10.0f, 0.0f});
    Car& car = arena.AddCar({0.0f, 10.0f, 1.0f});
    car.RigidBody()->SetIsKinematic(false);
    car.RigidBody()->SetUseGravity(false);
    car.triggerCollider->SetEnabled(true);
    int lost = 0;
    car.LostTouchWithPlatform.Subscribe([&] { ++lost; });
    arena.RunSteps(3);
    ASSERT_EQ(car.ContiguousHexagonsCount(), 1);

    tile.SetActive(false);  // the field hides a tile that sank
    EXPECT_EQ(car.ContiguousHexagonsCount(), 0);
    EXPECT_EQ(lost, 1);
    arena.RunSteps(3);
    EXPECT_EQ(car.ContiguousHexagonsCount(), 0);
    EXPECT_EQ(lost, 1);

    tile.SetActive(true);  // and shows it again
    arena.RunSteps(3);
    EXPECT_EQ(car.ContiguousHexagonsCount(), 1);
}

TEST(CarFloorTest, TouchingTheGroundPutsTheCarOutOnce) {
    Arena arena;
    arena.AddGround();
    Car& car = arena.AddCar({0.0f, 3.0f, 0.0f});
    int outs = 0;
    Car* reported = nullptr;
    car.FallOut.Subscribe([&](Car& c) {
        ++outs;
        reported = &c;
    });
    car.StartMotion();
    ASSERT_TRUE(arena.app.RunUntil([&] { return outs > 0; }, 120));
    EXPECT_EQ(reported, &car);
    EXPECT_NE(arena.Scene().Find(arena.config.FallOutEffect()->Name()), nullptr);
    arena.RunSeconds(1.0f);  // lying on the ground is not falling out again
    EXPECT_EQ(outs, 1);
}

TEST(CarLookTest, ThePivotStaysWhereTheCarWasPlacedAndTheCarStandsOneUnitBehind) {
    Arena arena;
    Car& car = arena.AddCar({2.0f, 10.0f, 3.0f}, 90.0f);
    Engine::GameObject* pivot = car.DummyPivotObject();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->Name(), "dummyParent");
    EXPECT_EQ(car.GetTransform().Parent(), &pivot->GetTransform());
    EXPECT_NEAR(glm::distance(pivot->GetTransform().Position(), glm::vec3(2.0f, 10.0f, 3.0f)), 0.0f, 1e-5f);
    // Facing +x, one unit back is one unit towards -x.
    EXPECT_NEAR(glm::distance(car.GetTransform().Position(), glm::vec3(1.0f, 10.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST(CarLookTest, SetupPutsOnTheSkinAndTwoTrailsOutOfSight) {
    Arena arena;
    Car& car = arena.AddCar({0.0f, 10.0f, 0.0f});
    const auto& config = arena.config;
    Engine::Ref<Engine::GameObject> placeholder = car.skinObject;
    ASSERT_TRUE(placeholder);
    Engine::GameObject& skin = arena.Scene().Instantiate(*config.Skins()[2]);
    car.Setup(config, false, &skin, &config.AllTrails()[1]);
    arena.app.RunFrame();
    EXPECT_EQ(car.skinObject.Get(), &skin);
    EXPECT_EQ(skin.GetTransform().Parent(), car.meshTransform.Get());
    EXPECT_EQ(car.View(), skin.GetComponent<CarView>());
    EXPECT_FALSE(placeholder);
    EXPECT_EQ(car.CarTrail(), &config.AllTrails()[1]);
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_NE(car.Trail(slot), nullptr);
        EXPECT_EQ(car.Trail(slot)->GetTransform().Position(), glm::vec3(0.0f, -10.0f, 0.0f));
        EXPECT_TRUE(car.Trail(slot)->IsEmitting());
    }
    // Once the car moves, the trails follow the two rear points.
    car.StartMotion();
    arena.RunSteps(1);
    EXPECT_NEAR(glm::distance(car.Trail(0)->GetTransform().Position(), car.View()->TrailPositions()[0]->Position()), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(car.Trail(1)->GetTransform().Position(), car.View()->TrailPositions()[1]->Position()), 0.0f, 0.05f);

    // A new trail replaces both effects; deleting them empties the slots.
    Engine::Ref<Engine::ParticleSystem> old = car.Trail(0);
    car.Setup(config, false, nullptr, &config.AllTrails()[2]);
    arena.app.RunFrame();
    EXPECT_FALSE(old);
    car.DeleteParticles();
    arena.app.RunFrame();
    EXPECT_EQ(car.Trail(0), nullptr);
    EXPECT_EQ(car.Trail(1), nullptr);
}

TEST(CarLookTest, ShowTrailDrivesOneCircleAndComesBackToItsPlace) {
    Arena arena;
    Car& car = arena.AddCar({0.0f, 10.0f, -7.0f});
    const auto& config = arena.config;
    car.Setup(config, false, nullptr, &config.DefaultTrail());
    car.DisableTrails();
    arena.app.RunFrame();
    const glm::vec3 start = car.GetTransform().Position();
    Engine::Transform* parent = car.GetTransform().Parent();

    car.ShowTrail();
    EXPECT_TRUE(car.IsSteering());
    EXPECT_TRUE(car.Trail(0)->IsEmitting());
    car.ShowTrail();  // ignored while the preview runs
    arena.RunSeconds(0.5f);
    float farthest = 0.0f;
    glm::vec3 previous = car.GetTransform().Position();
    float travelled = 0.0f;
    ASSERT_TRUE(arena.app.RunUntil(
        [&] {
            const glm::vec3 p = car.GetTransform().Position();
            travelled += glm::distance(p, previous);
            previous = p;
            farthest = std::max(farthest, glm::distance(p, start));
            return !car.IsSteering();
        },
        60 * 20));
    // One circle about a point one unit to the left of the pivot: the car, one unit behind the
    // pivot, swings through a circle of radius √2 and comes back.
    EXPECT_NEAR(farthest, 2.0f * std::sqrt(2.0f), 0.1f);
    EXPECT_NEAR(travelled, 2.0f * 3.14159f * std::sqrt(2.0f), 0.5f);
    EXPECT_NEAR(glm::distance(car.GetTransform().Position(), start), 0.0f, 1e-3f);
    EXPECT_NEAR(car.DummyPivotObject()->GetTransform().EulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(car.GetTransform().Parent(), parent);
    EXPECT_FALSE(car.Trail(0)->IsEmitting());
    EXPECT_EQ(car.Trail(0)->ParticleCount(), 0);
    // The front wheels straighten over the next 20 resumptions.
    arena.RunSeconds(0.5f);
    for (const auto& wheel : car.View()->TurningWheels()) {
        float y = wheel->LocalEulerAngles().y;
        if (y > 180.0f) y -= 360.0f;
        EXPECT_NEAR(y, 0.0f, 5.0f);
    }
}

}  // namespace
}  // namespace Quorvane::Core
