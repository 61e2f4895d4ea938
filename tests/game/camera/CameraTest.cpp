/*
 * Checks how the match camera follows a car and changes to another one, how the store's close-up
 * motions exclude one another, and how a billboard lines itself up with the camera. The tests
 * build real objects in an application's scene, advance it frame by frame, and compare positions,
 * angles and game time with values worked out from the configuration. The follow tests place a car
 * and a camera, then call SetTarget before Setup, because Setup already takes a first step towards
 * the target. The store tests extend that fixture and put both cameras on one object, so the two
 * share a transform and must take turns moving it.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/core/Billboard.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/MoveAroundCamera.h"

namespace Quorvane::Core {
namespace {

/// The shipped asset's values, edited; no templates are needed by the cameras.
Configuration::GameConfig CameraConfig(const std::function<void(nlohmann::ordered_json&)>& edit = {}) {
    // An empty variable counts as unset. The fallback climbs three directories from this source
    // file's own folder, tests/game/camera, to the repository root.
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    const std::filesystem::path repository =
        root && *root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / "../../..";
    auto json = nlohmann::ordered_json::parse(
        Configuration::AssetValue::ReadFile(repository / "assets" / "game_config.json"));
    // These settings are pinned because the tests calculate with them, so retuning the asset does
    // not change the expected numbers. Stickiness 5 over a 0.02 s physics step, for example, gives
    // the tenth of the way expected after Setup.
    json["cameraStickiness"] = 5;
    json["cameraRotationStickiness"] = 0.2;
    json["cameraAdditionalVerticalRotation"] = 1.0;
    json["cameraMoveToNewTargetDelay"] = 1.0;
    // The time of the last key sets how long the flight to a new target lasts, here 0.5 s.
    json["cameraChasingCurve"] = nlohmann::ordered_json::parse(
        R"([{"time": 0, "value": 0.1, "inTangent": 0, "outTangent": 0}, {"time": 0.5, "value": 1, "inTangent": 0, "outTangent": 0}])");
    // The caller's edit runs last, so a test can replace the pinned values as well as the asset's.
    if (edit) edit(json);
    return Configuration::GameConfigLoader::Parse(json.dump()).Config;
}

// The tolerance applies to each axis separately, not to the distance, so a failure shows which
// coordinate is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class FollowCameraTest : public ::testing::Test {
protected:
    Engine::Application app;
    // Members are initialised in declaration order, so the application must stay above the
    // reference into its scene.
    Engine::Scene& scene = app.GetScene();
    Configuration::GameConfig config = CameraConfig();

    /// A bare car (no body, no parts): enough to be followed. It hangs under its pivot after
    /// its first frame, which is run here.
    Car& MakeCar(const glm::vec3& position, float yawDegrees = 0.0f) {
        Engine::GameObject& object = scene.CreateObject("Car");
        object.GetTransform().SetPositionAndRotation(position, Engine::Rotation::Euler(0.0f, yawDegrees, 0.0f));
        Car& car = object.AddComponent<Car>();
        // This advances the whole scene, so cars are made before the camera; a camera already
        // following would move during this frame.
        app.RunFrame();
        return car;
    }
    FollowCamera& MakeCamera(const glm::vec3& position) {
        Engine::GameObject& object = scene.CreateObject("Main Camera");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<FollowCamera>();
    }
};

TEST_F(FollowCameraTest, FollowsTheTargetFromItsSceneOffsetAndLooksAboveIt) {
    Car& car = MakeCar({0.0f, 10.0f, -7.0f});
    FollowCamera& camera = MakeCamera({0.0f, 6.0f, -9.0f});
    camera.SetTarget(car);
    // Must be read before Setup, which moves the camera.
    const glm::vec3 before = camera.GetTransform().Position();
    camera.Setup(config);
    EXPECT_EQ(camera.TargetOffset(), glm::vec3(0.0f, 6.0f, -9.0f)) << "the scene placement is the offset";

    // The offset is in the car's local space and turns with it. The destination is taken from the
    // car's current transform, because hanging under the pivot may have moved the car from where
    // it was placed.
    const glm::vec3 destination = car.GetTransform().TransformPoint(glm::vec3(0.0f, 6.0f, -9.0f));
    ExpectNear(camera.GetDestinationPosition(), destination);
    // Set-up follows once, one physics step's worth: a tenth of the way at stickiness 5.
    ExpectNear(camera.GetTransform().Position(), before + (destination - before) * 0.1f);
    // The angle is measured to the car itself, not to the look point one unit above it that is
    // used further down.
    const glm::vec3 toCar = car.GetTransform().Position() - camera.GetTransform().Position();
    EXPECT_NEAR(camera.DeltaAngleX(), Engine::Vec::Angle(camera.GetTransform().Forward(), toCar), 1e-3f);

    // Following closes a fraction of the remaining gap at a time, so the camera comes ever nearer
    // without a final snap. That is why the position is compared with a tolerance after many
    // frames.
    app.RunFrames(300);
    ExpectNear(camera.GetTransform().Position(), destination, 1e-3f);
    const glm::vec3 lookPoint = car.GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_LT(Engine::Vec::Angle(camera.GetTransform().Forward(), lookPoint - camera.GetTransform().Position()), 0.01f);
}

TEST_F(FollowCameraTest, AFallingCarIsWatchedFromAboveTheFieldNotFromAmongTheClouds) {
    Car& car = MakeCar({0.0f, config.FieldHeight(), -7.0f});
    FollowCamera& camera = MakeCamera({0.0f, config.FieldHeight() + 8.0f, -15.0f});
    camera.SetTarget(car);
    camera.Setup(config);
    app.RunFrames(120);
    // Starts from the settled height, so the minimum covers the fall and not the camera's first
    // approach.
    float lowest = camera.GetTransform().Position().y;
    // The car drops from the field's top to the ground below, where the clouds float on the way.
    for (int frame = 0; frame <= 120; ++frame) {
        // Falls linearly: the full field height at frame 0, half of it at frame 60 and exactly 0
        // at frame 120, which is why the loop includes 120.
        const float y = config.FieldHeight() * (1.0f - static_cast<float>(frame) / 120.0f);
        car.GetTransform().SetPosition({0.0f, y, -7.0f});
        app.RunFrame();
        lowest = std::min(lowest, camera.GetTransform().Position().y);
    }
    EXPECT_GE(lowest, config.FieldHeight() + FollowCamera::MinHeightAboveField - 1e-3f);
    // It still looks at the car, down below.
    const glm::vec3 toCar = car.GetTransform().Position() - camera.GetTransform().Position();
    // The wide limit leaves room for the camera lagging behind a moving car and aiming a little
    // above it.
    EXPECT_LT(Engine::Vec::Angle(camera.GetTransform().Forward(), toCar), 15.0f);
}

TEST_F(FollowCameraTest, WaitsThenAsksForABotAndFliesToIt) {
    Car& player = MakeCar({0.0f, 10.0f, -7.0f});
    Car& bot = MakeCar({5.0f, 10.0f, 5.0f}, 90.0f);
    FollowCamera& camera = MakeCamera({0.0f, 6.0f, -9.0f});
    camera.SetTarget(player);
    camera.Setup(config);
    int asked = 0;
    // The handler answers inside the event itself, so the new target is already set when the
    // camera's wait continues.
    camera.AskForNewBotTarget.Subscribe([&] {
        ++asked;
        camera.ChaseBotTarget(bot);
    });

    const double start = Engine::Time::GameTime();
    camera.StayBeforeChasing();
    app.RunUntil([&] { return asked > 0; }, 600);
    // Stops the test here if nothing was asked for, since the timings below would then mean
    // nothing.
    ASSERT_EQ(asked, 1);
    EXPECT_NEAR(Engine::Time::GameTime() - start, 1.0, 0.05) << "asks after cameraMoveToNewTargetDelay";
    EXPECT_TRUE(camera.MoveToNewTargetInProgress()) << "the flight is under way";
    EXPECT_EQ(camera.TargetTransform(), &bot.GetTransform());

    app.RunUntil([&] { return !camera.MoveToNewTargetInProgress(); }, 600);
    // Both times count from the same start: 1.0 s of waiting plus 0.5 s of curve gives 1.5 s.
    EXPECT_NEAR(Engine::Time::GameTime() - start, 1.5, 0.1) << "the flight lasts the chasing curve";
    app.RunFrames(300);
    // The bot is turned 90 degrees and faces +x, so the offset (0, 6, -9) puts the camera 6 above
    // it and 9 towards -x.
    ExpectNear(camera.GetTransform().Position(), camera.GetDestinationPosition(), 1e-3f);
    EXPECT_EQ(asked, 1);
}

TEST_F(FollowCameraTest, AChaseOutsideAChangeOfTargetJustFollowsTheNewCar) {
    Car& player = MakeCar({0.0f, 10.0f, -7.0f});
    Car& bot = MakeCar({5.0f, 10.0f, 5.0f});
    FollowCamera& camera = MakeCamera({0.0f, 6.0f, -9.0f});
    camera.SetTarget(player);
    camera.Setup(config);
    // Without StayBeforeChasing no change of target is in progress, so this only swaps the
    // followed car and no curve is played.
    camera.ChaseBotTarget(bot);
    EXPECT_FALSE(camera.MoveToNewTargetInProgress());
    EXPECT_EQ(camera.TargetTransform(), &bot.GetTransform());
    app.RunFrames(400);
    ExpectNear(camera.GetTransform().Position(), camera.GetDestinationPosition(), 1e-3f);
}

TEST_F(FollowCameraTest, StoppingTheChaseCallsOffTheWait) {
    Car& player = MakeCar({0.0f, 10.0f, -7.0f});
    FollowCamera& camera = MakeCamera({0.0f, 6.0f, -9.0f});
    camera.SetTarget(player);
    camera.Setup(config);
    int asked = 0;
    camera.AskForNewBotTarget.Subscribe([&] { ++asked; });
    camera.StayBeforeChasing();
    // Short enough that the one second delay is still running when the chase is stopped; the 200
    // frames after it go well past the moment the question would have come.
    app.RunFrames(20);
    camera.StopChasingTarget();
    app.RunFrames(200);
    EXPECT_EQ(asked, 0) << "no bot is asked for once the chase is called off";
    EXPECT_FALSE(camera.MoveToNewTargetInProgress()) << "the camera keeps following";
}

TEST_F(FollowCameraTest, AChasingCurveEndingAtZeroEndsAfterOneFrame) {
    // The configuration has to be replaced before Setup receives it. A single key at time 0 makes
    // the curve's length zero.
    config = CameraConfig([](nlohmann::ordered_json& json) {
        json["cameraChasingCurve"] =
            nlohmann::ordered_json::parse(R"([{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}])");
    });
    Car& player = MakeCar({0.0f, 10.0f, -7.0f});
    Car& bot = MakeCar({5.0f, 10.0f, 5.0f});
    FollowCamera& camera = MakeCamera({0.0f, 6.0f, -9.0f});
    camera.SetTarget(player);
    camera.Setup(config);
    camera.AskForNewBotTarget.Subscribe([&] { camera.ChaseBotTarget(bot); });
    camera.StayBeforeChasing();
    // Either condition ends the wait, so a flight that was still running would be caught by the
    // check below instead of being waited out.
    app.RunUntil([&] { return camera.MoveToNewTargetInProgress() || camera.TargetTransform() == &bot.GetTransform(); },
                 600);
    EXPECT_FALSE(camera.MoveToNewTargetInProgress()) << "no flight: following resumes at once";
    EXPECT_EQ(camera.TargetTransform(), &bot.GetTransform());
}

class MoveAroundCameraTest : public FollowCameraTest {
protected:
    void SetUp() override {
        car = &MakeCar({0.0f, 10.0f, -7.0f});
        follow = &MakeCamera({0.0f, 13.0f, -14.0f});
        follow->SetTarget(*car);
        follow->Setup(config);
        // Sits on the follow camera's own object, so both components write the same transform; the
        // follow camera has to be disabled while the store moves it.
        store = &follow->GetGameObject().AddComponent<MoveAroundCamera>();
        store->SetFollowCamera(follow);
        store->SetDifference({3.0f, 0.0f, 0.0f});
        store->Setup(car->GetTransform(), config);
    }
    // Plain pointers to components that live in the scene; SetUp fills them before each test body
    // runs.
    Car* car = nullptr;
    FollowCamera* follow = nullptr;
    MoveAroundCamera* store = nullptr;
};

TEST_F(MoveAroundCameraTest, OneMotionAtATime) {
    // The retreat must bring the camera back to this point.
    const glm::vec3 start = store->GetTransform().Position();
    const double began = Engine::Time::GameTime();
    ASSERT_TRUE(store->GetCloser());
    EXPECT_FALSE(follow->Enabled()) << "the match camera stops following during the store";
    EXPECT_FALSE(store->GetCloser()) << "a second approach is refused";
    EXPECT_FALSE(store->MoveAway()) << "the store cannot close while the approach runs";
    app.RunUntil([&] { return !store->GettingCloser(); }, 600);
    ExpectNear(store->GetTransform().Position(), config.NearPosition() + glm::vec3(0.0f, 0.0f, 1.0f), 1e-3f);
    // Compared exactly, because the start position is the place where the approach really ended.
    EXPECT_EQ(store->StoreStartPosition(), store->GetTransform().Position());
    // The extra rotation grows with the frame time until the timer passes the duration: it ends a
    // frame's worth beyond the close-up's -6 and -1 degrees.
    const float share = static_cast<float>(Engine::Time::GameTime() - began) / config.StoreCameraMotionDuration();
    // The follow camera is disabled and its angle stands still, so it can be read after the
    // approach. With a start of 10 and a share of 1.02, the result is 10 - 16 × 1.02 = -6.32,
    // slightly past -6.
    const float fromX = follow->DeltaAngleX();
    EXPECT_NEAR(store->CurrentExtraRotationX(), fromX + (-6.0f - fromX) * share, 1e-3f);
    EXPECT_NEAR(store->CurrentExtraRotationY(), -1.0f * share, 1e-4f);
    EXPECT_FALSE(follow->Enabled());

    ASSERT_TRUE(store->MoveAway());
    EXPECT_FALSE(store->GetCloser()) << "the store cannot open while the retreat runs";
    EXPECT_FALSE(store->MoveAway());
    app.RunUntil([&] { return !store->MovingAway(); }, 600);
    ExpectNear(store->GetTransform().Position(), start, 1e-3f);
    EXPECT_TRUE(follow->Enabled()) << "following resumes at the end of the retreat";
    EXPECT_NEAR(store->CurrentExtraRotationX(), follow->DeltaAngleX(), 0.3f);
}

TEST_F(MoveAroundCameraTest, SectionShiftLandsExactlyOnTheSection) {
    ASSERT_TRUE(store->GetCloser());
    // The sections are counted from the point where the approach ends, so it must finish before
    // that point is read.
    app.RunUntil([&] { return !store->GettingCloser(); }, 600);
    const glm::vec3 section0 = store->StoreStartPosition();

    // The target is the stored start plus the index times the difference: section 1 lies 3 units
    // along x, and section 0 is the start itself, wherever the camera is at that moment. The exact
    // comparison requires the motion to end on the target, not just near it.
    store->StartRoutine(store->LerpPosition(1));
    app.RunFrames(60);
    EXPECT_EQ(store->GetTransform().Position(), section0 + glm::vec3(3.0f, 0.0f, 0.0f));
    store->StartRoutine(store->LerpPosition(0));
    app.RunFrames(60);
    EXPECT_EQ(store->GetTransform().Position(), section0) << "back to where the approach ended";
}

TEST(BillboardTest, FacesTheCameraOrTheWayItLooks) {
    Engine::Application app;
    Engine::Scene& scene = app.GetScene();
    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    // All three angles are non-zero, so the Up comparison also shows that the plate takes over the
    // camera's roll.
    cameraObject.GetTransform().SetRotation(Engine::Rotation::Euler(20.0f, 35.0f, 10.0f));
    cameraObject.AddComponent<Engine::Camera>();
    for (bool reverse : {false, true}) {
        Engine::GameObject& plate = scene.CreateObject("Plate");
        plate.GetTransform().SetPosition({4.0f, 2.0f, 9.0f});
        plate.AddComponent<Billboard>().SetReverseFace(reverse);
        app.RunFrame();
        const Engine::Transform& camera = cameraObject.GetTransform();
        // The plate is aligned with the camera's viewing direction, not turned towards its
        // position, so its place at (4, 2, 9) does not enter the expected value.
        ExpectNear(plate.GetTransform().Forward(), reverse ? camera.Forward() : -camera.Forward(), 1e-4f);
        ExpectNear(plate.GetTransform().Up(), camera.Up(), 1e-4f);
    }
}

}  // namespace
}  // namespace Quorvane::Core
