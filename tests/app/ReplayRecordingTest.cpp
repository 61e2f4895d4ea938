// The game keeps a replay of every match, played with the player's own controls (keys to steer,
// a finger's tap to jump), and each one plays again bit for bit.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/Player.h"
#include "game/replay/ReplayArchive.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayWorld.h"

namespace Quorvane::App::Testing {
namespace {

class ReplayRecordingTest : public MainSceneFixture {
protected:
    /// Play on the menu (and the tutorial's steps on a first launch), weaving left and right with
    /// a jump now and then until the final screen, then its skip button or "watch again".
    void PlayOneMatch(bool watchAgain) {
        ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 600));
        const bool firstLaunch = Session().Profile().MatchesCount == 0;
        app->RunFrames(40);
        ASSERT_TRUE(TapButton("playButton"));
        if (firstLaunch) {
            ASSERT_TRUE(TapButton("nextStepButton"));
            ASSERT_TRUE(TapButton("closeAreaButton"));
        }
        // Before the second match the gloves are offered: declined once it has opened, the match starts.
        if (Shown("GlovesRewardPopup")) {
            app->RunFrames(30);
            ASSERT_TRUE(TapButton("closeButton"));
        }
        int frame = 0;
        const bool over = RunUntil(
            [&] {
                ++frame;
                const bool playing = Session().GamePlace() == Model::GamePlace::Game;
                Engine::Input::InjectKey(Engine::KeyCode::LeftArrow, playing && frame % 90 < 40);
                Engine::Input::InjectKey(Engine::KeyCode::RightArrow, playing && frame % 90 >= 55);
                if (playing && frame % 97 == 0) Engine::Input::InjectTouch(0, Engine::TouchEvent::Down, {270.0f, 700.0f});
                if (frame % 97 == 3) Engine::Input::InjectTouch(0, Engine::TouchEvent::Up, {270.0f, 700.0f});
                return Shown("FinalScreen");
            },
            60 * 60 * 5);
        ASSERT_TRUE(over);
        ASSERT_TRUE(TapButton(watchAgain ? "watchAgainButton" : "skipAdButton"));
    }
};

TEST_F(ReplayRecordingTest, MatchesSteeredWithTheKeysPlayAgainBitForBit) {
    std::vector<Replay::ReplayFrame> prelude;
    MainSceneOptions options;
    options.ReplayFolder = folder.Path() / "replays";
    options.Prelude = &prelude;
    std::vector<std::filesystem::path> watched;
    options.WatchReplay = [&](const std::filesystem::path& file) { watched.push_back(file); };
    Launch(options);
    const Engine::Subscription firstFrames =
        app->FrameStarted.SubscribeScoped([&] { prelude.push_back({Engine::Time::RealTime(), false}); });
    PlayOneMatch(false);
    // Store choices in the menu before the second match, as the store's cells make them: the
    // match controller saves the profile after each, which a replay of them must not do.
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 600));
    Session().Game().SetPlayerSkin(Session().Profile().Skin);
    const std::string defaultTrail = config->DefaultTrail().Trail()->Name();
    for (const Configuration::TrailConfig& trail : config->AllTrails())
        if (trail.Trail() && trail.Trail()->Name() == defaultTrail) Session().Game().SetPlayerTrail(trail);
    app->RunFrames(10);
    PlayOneMatch(true);
    // "Watch again" left the final screen for the menu, with the match's replay complete.
    EXPECT_TRUE(Shown("MenuScreen"));
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0], options.ReplayFolder / "last.qvreplay");

    const Replay::ReplayArchive* archive = FindReplayArchive(app->GetScene());
    ASSERT_NE(archive, nullptr);
    ASSERT_TRUE(archive->LastReplay().has_value());
    // The last replay is the second match's file under a second name, not a second copy.
    EXPECT_TRUE(std::filesystem::equivalent(options.ReplayFolder / "last.qvreplay", options.ReplayFolder / "match-00002.qvreplay"));
    std::vector<Replay::ReplayFile> replays;
    for (const char* name : {"match-00001.qvreplay", "match-00002.qvreplay", "last.qvreplay"})
        replays.push_back(Replay::ReplayFile::Load(options.ReplayFolder / name));
    app.reset();  // each replay plays in an application of its own, as in a second run
    for (const Replay::ReplayFile& replay : replays) {
        EXPECT_FALSE(replay.Last().StepInputs.empty());
        EXPECT_FALSE(replay.Last().FrameInputs.empty()) << "no tap was recorded";
        Engine::LogCapture log;
        const Replay::VerifyResult result = Replay::Verify(replay, *config);
        EXPECT_TRUE(result.Verified) << result.Describe();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << "a store choice played again failed to save";
    }
    const auto choices = [](const Replay::ReplayFile& replay) {
        int n = 0;
        for (const Replay::ReplayAction& action : replay.Last().Actions)
            n += action.Kind == Replay::ActionKind::SetSkin || action.Kind == Replay::ActionKind::SetTrail;
        return n;
    };
    EXPECT_EQ(choices(replays[1]), 2) << "the second match's stretch has the store choices";
    EXPECT_EQ(replays[1].Matches.size(), replays[2].Matches.size());
}

}  // namespace
}  // namespace Quorvane::App::Testing
