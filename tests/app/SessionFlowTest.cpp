// The executable's scenes, headless on the virtual clock: "Loading" gives way to the main scene,
// whose session goes menu -> tutorial -> match -> final screen -> menu at the player's taps on
// the real buttons (or the autopilot's), pays the prize and keeps the profile.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/configuration/LevelInfo.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/Player.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/ui/FinalScreen.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::App::Testing {
namespace {

class SessionFlowTest : public MainSceneFixture {
protected:
    /// Play on the menu and, on a first launch, the tutorial's two steps, each tapped.
    void StartFirstMatch() {
        ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 120));
        const bool firstLaunch = Session().Profile().MatchesCount == 0;
        app->RunFrames(40);
        ASSERT_TRUE(TapButton("playButton"));
        // Before the second match the gloves are offered: declined once it has opened, the match starts.
        if (Shown("GlovesRewardPopup")) {
            app->RunFrames(30);
            ASSERT_TRUE(TapButton("closeButton"));
        }
        if (!firstLaunch) return;
        ASSERT_TRUE(Shown("TutorialScreen"));
        ASSERT_TRUE(TapButton("nextStepButton"));
        ASSERT_TRUE(TapButton("closeAreaButton"));
    }
    int ShownPlace() {
        auto* final = UI::Common::ScreenController::Instance()->CurrentScreen();
        auto* screen = dynamic_cast<UI::FinalScreen*>(final);
        return screen ? screen->PlayerPlace() : 0;
    }
};

TEST_F(SessionFlowTest, TheAutopilotPlaysWholeSessionsAndTheProfileKeepsThem) {
    MainSceneOptions options;
    options.Autopilot = true;
    Launch(options);
    EXPECT_EQ(FindSession(app->GetScene()), nullptr) << "the first scene is Loading alone";
    ASSERT_TRUE(RunUntil([&] { return FindSession(app->GetScene()) != nullptr; }, 3));
    Core::Meta& session = Session();

    struct AtFinish {
        int level = 0, coins = 0, wins = 0, losses = 0, place = 0;
    } finish;
    const int startCoins = 100;
    session.FinalScreenShown.Subscribe([&] {
        if (finish.level != 0) return;
        const Model::Player& p = session.Profile();
        finish = {p.CurrentLevel, p.SoftMoney(), p.WinCount, p.LooseCount, ShownPlace()};
    });

    // At most ten minutes of game time: match 1 is played out, its result stands, the menu
    // comes back and match 2 starts.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, session.SessionMatchesCount() >= 2; }, 36000))
        << "after " << frames << " frames, place " << static_cast<int>(session.GamePlace());
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Game);

    ASSERT_GE(finish.place, 1);
    EXPECT_LE(finish.place, config->BotsCount() + 1);
    EXPECT_EQ(finish.level, 2);
    EXPECT_EQ(finish.coins, startCoins + config->GetMoneyPrize(finish.place));
    EXPECT_EQ(finish.wins + finish.losses, 1);
    EXPECT_EQ(finish.wins, finish.place == 1 ? 1 : 0);

    // What the store holds is what the session played: a new launch would open on level 2.
    const auto stored = Model::Player::Load(*config, *store);
    EXPECT_EQ(stored->CurrentLevel, 2);
    EXPECT_EQ(stored->SoftMoney(), finish.coins);
    EXPECT_EQ(stored->MatchesCount, 2);
    EXPECT_EQ(stored->WinCount + stored->LooseCount, 1);

    int starts = 0, finishes = 0;
    for (const auto& e : Sdk::AnalyticsSdk::Instance().ReportedEvents()) {
        starts += e.Name == "level_start";
        finishes += e.Name == "level_finish";
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(finishes, 1);
}

TEST_F(SessionFlowTest, TheMenuAndTheResultWaitForTheirTaps) {
    // Nobody steers: the player's car drives straight on and leaves the field.
    MainSceneOptions options;
    options.ResultSeconds = 1000.0f;
    Launch(options);
    ASSERT_TRUE(RunUntil([&] { return FindSession(app->GetScene()) != nullptr; }, 3));
    Core::Meta& session = Session();
    app->RunFrames(600);
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Menu) << "the menu started a match on its own";
    StartFirstMatch();
    ASSERT_TRUE(RunUntil([&] { return Shown("FinalScreen"); }, 6000));
    EXPECT_EQ(session.Profile().CurrentLevel, 2);

    app->RunFrames(600);
    EXPECT_TRUE(Shown("FinalScreen")) << "the final screen left without a tap";
    ASSERT_TRUE(TapButton("skipAdButton"));
    EXPECT_TRUE(Shown("MenuScreen"));
    app->RunFrames(40);
    ASSERT_TRUE(TapButton("playButton"));
    EXPECT_EQ(session.SessionMatchesCount(), 1) << "the gloves offer waits for its answer";
    ASSERT_TRUE(Shown("GlovesRewardPopup"));
    app->RunFrames(30);
    ASSERT_TRUE(TapButton("closeButton"));
    ASSERT_TRUE(RunUntil([&] { return session.SessionMatchesCount() == 2; }, 60)) << "the second match has no tutorial";
}

TEST_F(SessionFlowTest, KeysSteerAndJumpThePlayersCarInTheRealMatch) {
    struct Row {
        Engine::KeyCode key;
        float expectedSide;  // sign of the car's forward x after turning
    };
    for (const Row& row : {Row{Engine::KeyCode::RightArrow, 1.0f}, Row{Engine::KeyCode::A, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(row.key));
        TearDown();
        SetUp();
        Launch(MainSceneOptions{});
        ASSERT_TRUE(RunUntil([&] { return FindSession(app->GetScene()) && Session().IsSetUp(); }, 10));
        Core::Meta& session = Session();
        StartFirstMatch();
        ASSERT_TRUE(RunUntil([&] { return session.GamePlace() == Model::GamePlace::Game; }, 120));
        app->RunFrames(10);
        const glm::vec3 before = session.Match().PlayerTransform()->Forward();
        Engine::Input::InjectKey(row.key, true);
        app->RunFrames(30);
        Engine::Input::InjectKey(row.key, false);
        const glm::vec3 after = session.Match().PlayerTransform()->Forward();
        EXPECT_GT((after.x - before.x) * row.expectedSide, 0.2f) << "from " << before.x << " to " << after.x;
    }

    // Space makes the car leave the floor.
    app->RunFrames(5);
    Engine::Input::InjectKey(Engine::KeyCode::Space, true);
    const bool jumped = RunUntil([&] { return Session().Match().PlayerInAir(); }, 30);
    Engine::Input::InjectKey(Engine::KeyCode::Space, false);
    EXPECT_TRUE(jumped);
}

}  // namespace
}  // namespace Quorvane::App::Testing
