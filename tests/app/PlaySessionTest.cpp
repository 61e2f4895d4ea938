// The executable's main scene, headless on the virtual clock: whole matches one after another on
// the profile's level, the prize paid and the profile saved, the result waiting for a tap.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/PlaySession.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/configuration/LevelInfo.h"
#include "game/core/Game.h"
#include "game/core/Player.h"

namespace Quorvane::App::Testing {
namespace {

using Phase = PlaySession::Phase;

class PlaySessionTest : public MainSceneFixture {};

TEST_F(PlaySessionTest, PlaysAWholeMatchThenStartsTheNextAndKeepsTheProfile) {
    MainSceneOptions options;
    options.Autopilot = true;
    Launch(options);
    PlaySession& session = Session();
    EXPECT_EQ(session.CurrentPhase(), Phase::Idle);
    EXPECT_EQ(session.Profile().CurrentLevel, 1);
    const int startCoins = session.Profile().SoftMoney();

    struct AtFinish {
        int level = 0, coins = 0, wins = 0, losses = 0, place = 0;
    } finish;
    session.MatchEnded.Subscribe([&] {
        if (finish.level != 0) return;
        const Model::Player& p = session.Profile();
        finish = {p.CurrentLevel, p.SoftMoney(), p.WinCount, p.LooseCount, session.LastPlace()};
    });

    ASSERT_TRUE(RunUntil([&] { return session.MatchesStarted() >= 1; }, 120)) << "the first match never started";
    EXPECT_EQ(session.CarsInMatch(), config->BotsCount() + 1);
    EXPECT_TRUE(session.Match().IsPlaying());

    // A few thousand frames (at most ten minutes of game time): the first match is played out,
    // its result stands, the next starts.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, session.MatchesStarted() >= 2; }, 36000))
        << "after " << frames << " frames, " << session.MatchesFinished() << " finished matches, phase "
        << static_cast<int>(session.CurrentPhase());
    EXPECT_EQ(session.MatchesFinished(), 1);
    EXPECT_EQ(session.CurrentPhase(), Phase::Playing);
    EXPECT_TRUE(session.Match().IsPlaying());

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
}

TEST_F(PlaySessionTest, OpensOnTheProfilesLevelWithItsBlockAndBotCount) {
    // Past `botsCountIncreaseAfterLevel`, in the second level block.
    {
        auto saved = Model::Player::Load(*config, *store);
        saved->CurrentLevel = config->MaxLevelsInStage() + 2;
        saved->MatchesCount = 5;
        saved->Save();
    }
    ASSERT_GT(config->MaxLevelsInStage() + 2, config->BotsCountIncreaseAfterLevel());
    ASSERT_GE(config->Levels().size(), 2u);

    Launch(MainSceneOptions{});
    PlaySession& session = Session();
    EXPECT_EQ(&session.CurrentLevelBlock(), &config->Levels()[1]);
    ASSERT_TRUE(RunUntil([&] { return session.MatchesStarted() >= 1; }, 120));
    EXPECT_EQ(session.CarsInMatch(), config->BotsCountAfterIncrease() + 1);
    EXPECT_EQ(session.Profile().MatchesCount, 6);
}

TEST_F(PlaySessionTest, TheCommandLinesBotCountWins) {
    MainSceneOptions options;
    options.Bots = 5;
    Launch(options);
    PlaySession& session = Session();
    ASSERT_TRUE(RunUntil([&] { return session.MatchesStarted() >= 1; }, 120));
    EXPECT_EQ(session.CarsInMatch(), 6);
    EXPECT_EQ(session.Match().Bots().size(), 5u);
}

TEST_F(PlaySessionTest, TheResultWaitsForATapBeforeTheNextMatch) {
    // Nobody steers: the player's car drives straight on and leaves the field.
    MainSceneOptions options;
    options.ResultSeconds = 1000.0f;
    Launch(options);
    PlaySession& session = Session();
    ASSERT_TRUE(RunUntil([&] { return session.CurrentPhase() == Phase::Result; }, 6000));
    EXPECT_EQ(session.MatchesStarted(), 1);
    EXPECT_EQ(session.Profile().CurrentLevel, 2);

    app->RunFrames(120);
    EXPECT_EQ(session.CurrentPhase(), Phase::Result) << "the result left without a tap";

    Engine::Input::InjectTouch(0, Engine::TouchEvent::Down, {270.0f, 480.0f});
    app->RunFrame();
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Up, {270.0f, 480.0f});
    ASSERT_TRUE(RunUntil([&] { return session.MatchesStarted() == 2; }, 120));
    EXPECT_EQ(session.CurrentPhase(), Phase::Playing);
}

TEST_F(PlaySessionTest, KeysSteerAndJumpThePlayersCarInTheRealMatch) {
    struct Row {
        Engine::KeyCode key;
        float expectedSide;  // sign of the car's forward x after turning
    };
    for (const Row& row : {Row{Engine::KeyCode::RightArrow, 1.0f}, Row{Engine::KeyCode::A, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(row.key));
        TearDown();
        SetUp();
        Launch(MainSceneOptions{});
        PlaySession& session = Session();
        ASSERT_TRUE(RunUntil([&] { return session.CurrentPhase() == Phase::Playing; }, 120));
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
