// The game keeps a replay of every match, played with the player's own controls, and each one
// plays again bit for bit.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/PlaySession.h"
#include "engine/input/Input.h"
#include "game/replay/ReplayArchive.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayWorld.h"

namespace Quorvane::App::Testing {
namespace {

class ReplayRecordingTest : public MainSceneFixture {};

TEST_F(ReplayRecordingTest, MatchesSteeredWithTheKeysPlayAgainBitForBit) {
    MainSceneOptions options;
    options.Bots = 2;
    options.ResultSeconds = 0.5f;
    options.ReplayFolder = folder.Path() / "replays";
    Launch(options);
    PlaySession& session = Session();

    // Two matches of weaving left and right with a jump now and then, as fingers do.
    int frame = 0;
    const bool played = RunUntil(
        [&] {
            ++frame;
            Engine::Input::InjectKey(Engine::KeyCode::LeftArrow, frame % 90 < 40);
            Engine::Input::InjectKey(Engine::KeyCode::RightArrow, frame % 90 >= 55);
            Engine::Input::InjectKey(Engine::KeyCode::Space, frame % 47 == 0);
            return session.MatchesFinished() >= 2 && session.CurrentPhase() == PlaySession::Phase::Idle;
        },
        60 * 60 * 12);
    ASSERT_TRUE(played);

    const Replay::ReplayArchive* archive = FindReplayArchive(app->GetScene());
    ASSERT_NE(archive, nullptr);
    ASSERT_TRUE(archive->LastReplay().has_value());
    for (const char* name : {"match-00001.qvreplay", "match-00002.qvreplay", "last.qvreplay"}) {
        const Replay::ReplayFile replay = Replay::ReplayFile::Load(options.ReplayFolder / name);
        EXPECT_FALSE(replay.Last().StepInputs.empty()) << name;
        app.reset();  // the replay plays in an application of its own, as in a second run
        const Replay::VerifyResult result = Replay::Verify(replay, *config);
        EXPECT_TRUE(result.Verified) << name << ": " << result.Describe();
    }
}

}  // namespace
}  // namespace Quorvane::App::Testing
