#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/configuration/GameConfig.h"
#include "game/content/Content.h"
#include "game/replay/MatchRecorder.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayWorld.h"
#include "game/replay/StateHash.h"
#include "tools/sim/lib/SessionRecorder.h"
#include "tools/sim/lib/SimRunner.h"

namespace Quorvane::Tools {
namespace {

std::filesystem::path RepositoryRoot() {
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    if (root && *root) return root;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

/// Five recorded matches of the simulator on a small field with three bots, in a folder of
/// their own, from a fresh profile: the gloves are offered before the second and the free rocket
/// before the fourth.
class ReplayTest : public ::testing::Test {
protected:
    static constexpr int Matches = 5;
    void SetUp() override {
        std::random_device entropy;
        base = std::filesystem::temp_directory_path() / ("quorvane-replay-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(base / "data");
        std::filesystem::create_directories(base / "replays");
        options.Matches = Matches;
        options.Seed = 17;
        options.Bots = 3;
        options.FieldSize = 9;
        options.ConfigFile = RepositoryRoot() / "assets" / "game_config.json";
        options.DataDir = base / "data";
        options.RecordDir = base / "replays";
        rows = RunSimulation(options).Rows;
        Content::RegisterAll();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    Replay::ReplayFile Load(int match) const {
        return Replay::ReplayFile::Load(base / "replays" / ("match-000" + std::to_string(match) + ".qvreplay"));
    }
    Configuration::GameConfig ConfigFor(const Replay::ReplayFile& replay) const {
        return Replay::LoadConfig(options.ConfigFile, replay.ConfigOverrides);
    }

    std::filesystem::path base;
    SimOptions options;
    std::vector<MatchRow> rows;
};

TEST_F(ReplayTest, EveryRecordedMatchPlaysAgainBitForBit) {
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Matches));
    for (int match = 1; match <= Matches; ++match) {
        const Replay::ReplayFile replay = Load(match);
        // A replay of match n carries the n - 1 before it: the same world, played again.
        ASSERT_EQ(replay.Matches.size(), static_cast<std::size_t>(match));
        const Configuration::GameConfig config = ConfigFor(replay);
        Replay::CheckConfig(replay, config);
        const Replay::VerifyResult result = Replay::Verify(replay, config);
        EXPECT_TRUE(result.Verified) << "match " << match << ": " << result.Describe();
        EXPECT_EQ(result.Place, rows[static_cast<std::size_t>(match - 1)].Place) << "match " << match;
        EXPECT_GE(result.Checks, replay.Last().Checks.size());
    }
}

/// The offers' popups start their match as they close, after the player's car has run its
/// Update in that frame: the car's rocket goes in the next frame. Played from before the car (all
/// a version 1 file can say), the rocket goes a frame early, homes on a target a step behind,
/// and the match goes another way.
TEST_F(ReplayTest, AMatchStartedAfterThePlayersCarPlaysFromThere) {
    Replay::ReplayFile replay = Load(4);
    const Configuration::GameConfig config = ConfigFor(replay);
    const auto find = [&](Replay::ActionKind kind) -> Replay::ReplayAction* {
        for (Replay::ReplayAction& action : replay.Matches.back().Actions)
            if (action.Kind == kind) return &action;
        return nullptr;
    };
    ASSERT_NE(find(Replay::ActionKind::GiveRocket), nullptr) << "the fourth match has the free rocket";
    Replay::ReplayAction* start = find(Replay::ActionKind::Start);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->BeforeUpdate);
    EXPECT_EQ(start->Order, Replay::ActionOrder::AfterUpdates);
    ASSERT_TRUE(Replay::Verify(replay, config).Verified);

    for (Replay::ReplayMatch& stretch : replay.Matches)
        for (Replay::ReplayAction& action : stretch.Actions) action.Order = Replay::ActionOrder::BeforeCar;
    const Replay::VerifyResult early = Replay::Verify(replay, config);
    EXPECT_FALSE(early.Verified);
    ASSERT_TRUE(early.Mismatch.has_value());
    EXPECT_EQ(early.Mismatch->Stretch, 3u) << early.Describe();
}

TEST_F(ReplayTest, ASteeringChangeIsFoundAtTheFirstCheckAfterIt) {
    Replay::ReplayFile replay = Load(2);
    const Configuration::GameConfig config = ConfigFor(replay);
    auto& inputs = replay.Matches.back().StepInputs;
    ASSERT_GT(inputs.size(), 200u);
    Replay::ReplayInput& changed = inputs[200];
    changed.Kind = Replay::InputKind::Turn;
    changed.Value = changed.Value > 0.0f ? -1.0f : 1.0f;
    const Replay::VerifyResult result = Replay::Verify(replay, config);
    ASSERT_FALSE(result.Verified);
    ASSERT_TRUE(result.Mismatch.has_value());
    EXPECT_EQ(result.Mismatch->Stretch, 1u);
    // The car turns the other way in that step; the state hash after it can no longer agree.
    const std::uint32_t firstCheckAfter = (changed.Key / Replay::StepsPerCheck + 1) * Replay::StepsPerCheck;
    EXPECT_EQ(result.Mismatch->Step, firstCheckAfter) << result.Describe();
    EXPECT_NE(result.Describe().find("physics step " + std::to_string(firstCheckAfter)), std::string::npos)
        << result.Describe();
}

TEST_F(ReplayTest, AnotherTuningIsRefused) {
    const Replay::ReplayFile replay = Load(1);
    const Configuration::GameConfig bigger = Replay::LoadConfig(options.ConfigFile, R"({"fieldSize":10})");
    try {
        Replay::CheckConfig(replay, bigger);
        FAIL() << "another tuning was taken";
    } catch (const Replay::ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find("recorded with another tuning asset"), std::string::npos) << e.what();
    }
}

/// A long session must not cost more memory with every match: the recorder holds the stretch under
/// way and no more, while each file still carries every stretch before its match.
TEST(ReplayMemoryTest, TheRecorderHoldsOnlyTheStretchUnderWay) {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path() / ("quorvane-replay-memory-" + std::to_string(entropy()));
    std::filesystem::create_directories(base / "data");
    std::filesystem::create_directories(base / "replays");
    constexpr int Matches = 6;
    SimOptions options;
    options.Matches = Matches;
    options.Seed = 5;
    options.Bots = 2;
    options.FieldSize = 8;
    options.ConfigFile = RepositoryRoot() / "assets" / "game_config.json";
    options.DataDir = base / "data";
    options.RecordDir = base / "replays";
    const auto file = [&](int match) { return base / "replays" / ("match-000" + std::to_string(match) + ".qvreplay"); };
    std::size_t mostFramesHeld = 0;
    std::size_t mostChecksHeld = 0;
    {
        SimWorld world(options);
        for (int written = 0; !world.Session().Done();) {
            world.RunFrame();
            if (written < Matches && std::filesystem::exists(file(written + 1))) ++written;
            const Replay::MatchRecorder* recorder = world.Replays();
            if (recorder && written < Matches) {
                mostFramesHeld = std::max(mostFramesHeld, recorder->Held().Frames.size());
                mostChecksHeld = std::max(mostChecksHeld, recorder->Held().Checks.size());
            }
        }
    }
    Content::RegisterAll();
    const Replay::ReplayFile last = Replay::ReplayFile::Load(file(Matches));
    ASSERT_EQ(last.Matches.size(), static_cast<std::size_t>(Matches));
    std::size_t longest = 0;
    std::size_t mostChecks = 0;
    std::size_t allFrames = 0;
    for (const Replay::ReplayMatch& stretch : last.Matches) {
        longest = std::max(longest, stretch.Frames.size());
        mostChecks = std::max(mostChecks, stretch.Checks.size());
        allFrames += stretch.Frames.size();
    }
    EXPECT_GT(mostFramesHeld, 0u);
    EXPECT_LE(mostFramesHeld, longest) << "of " << allFrames << " frames in the session";
    EXPECT_LE(mostChecksHeld, mostChecks);
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

}  // namespace
}  // namespace Quorvane::Tools
