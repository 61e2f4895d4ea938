/*
 * Checks how the social SDK component starts the SDK, counts activations and stops the game clock.
 * A test creates the component in the scene, runs frames so that the SDK's callbacks arrive, and
 * then pauses the app or hides the game to see the reaction.
 */
#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/analytics/SocialSdkManager.h"
#include "game/sdk/SocialSdk.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::AnalyticsSystems {
namespace {

using Sdk::SocialSdk;

class SocialSdkManagerTest : public Testing::ServicesTest {
protected:
    void Create() { App().GetScene().CreateObject("Social").AddComponent<SocialSdkManager>(); }
    SocialSdk& Social() { return SocialSdk::Instance(); }
};

TEST_F(SocialSdkManagerTest, StartsTheSdkAndReportsOneActivationPerStartAndReturn) {
    Create();
    // The start is requested while the component is being created; its result is looked at only
    // after a frame.
    EXPECT_EQ(Social().InitCount(), 1u);
    RunFrames(1);
    EXPECT_TRUE(Social().IsInitialized());
    EXPECT_EQ(Social().ActivationCount(), 1u);

    App().SetPaused(true);
    RunFrames(1);
    EXPECT_EQ(Social().ActivationCount(), 1u) << "going to the background reports nothing";
    App().SetPaused(false);
    // No frame runs in between, so the return is reported inside SetPaused itself.
    EXPECT_EQ(Social().ActivationCount(), 2u);
}

TEST_F(SocialSdkManagerTest, AFailedStartIsLoggedAndAReturnTriesAgain) {
    // Must be set before Create, which already makes the first attempt.
    Social().SetInitializationFails(true);
    Create();
    RunFrames(1);
    EXPECT_FALSE(Social().IsInitialized());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to initialize the social platform SDK"));

    Social().SetInitializationFails(false);
    App().SetPaused(true);
    App().SetPaused(false);
    EXPECT_EQ(Social().InitCount(), 2u);
    RunFrames(1);
    EXPECT_EQ(Social().ActivationCount(), 1u) << "the SDK's own activation is the init callback";
}

TEST_F(SocialSdkManagerTest, TheGameClockStandsStillWhileTheSdkCoversTheGame) {
    Create();
    RunFrames(1);
    Social().SimulateHideGame(false);
    // Game time is compared with itself, so the 30 frames must add exactly nothing.
    const double hiddenAt = Engine::Time::GameTime();
    RunFrames(30);
    EXPECT_EQ(Engine::Time::GameTime(), hiddenAt);
    Social().SimulateHideGame(true);
    RunFrames(30);
    EXPECT_GT(Engine::Time::GameTime(), hiddenAt);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Quorvane::AnalyticsSystems
