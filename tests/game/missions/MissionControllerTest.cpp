/*
 * Checks the mission controller alone, without a scene or a match: when missions are offered, when
 * the reward is ready, and that progress reports are passed on without touching the profile. Each
 * test gets a fresh configuration, a player record and a controller that works on both, and sets
 * up its case by writing straight to the record's fields. The controller's answers are then
 * compared with that record.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"

namespace Quorvane::Core {
namespace {

using Model::MissionData;
using Model::MissionType;

/// The shipped tuning asset with missions offered from the third match.
Configuration::GameConfig MissionsConfig() {
    // A variable that is set but empty counts as unset; the path is then built from this file's
    // own directory, three levels up.
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    // tests/game/missions/ -> the repository root when the runner does not say.
    const std::filesystem::path repository = root && *root ? std::filesystem::path(root)
                                                           : std::filesystem::path(__FILE__).parent_path() / "../../..";
    const std::filesystem::path file = repository / "assets" / "game_config.json";
    auto json = nlohmann::ordered_json::parse(Configuration::AssetValue::ReadFile(file));
    json["matchesCountToViewMissions"] = 3;
    // Only the parsed configuration is taken, without the Resolve step that the match tests run.
    return Configuration::GameConfigLoader::Parse(json.dump()).Config;
}

class MissionControllerTest : public ::testing::Test {
protected:
    Configuration::GameConfig config = MissionsConfig();
    // A record without a store: a save would throw, so "nothing is saved" is checked for free.
    Model::Player player;
    // Members are initialised in the order of declaration, so the controller has to stay below the
    // config and player it is built from.
    MissionController missions{config, player};
};

// The remaining count is 3 minus the matches played and is not cut off at zero: 2 matches leave 1,
// and 5 leave -2. Missions show as soon as it reaches 0.
TEST_F(MissionControllerTest, DailyMissionsAreOfferedFromTheConfiguredMatch) {
    struct Case {
        int matchesCount;
        bool shouldShow;
        int left;
    };
    for (Case c : std::vector<Case>{{0, false, 3}, {2, false, 1}, {3, true, 0}, {5, true, -2}}) {
        player.MatchesCount = c.matchesCount;
        EXPECT_EQ(missions.ShouldShowDailyMissions(), c.shouldShow) << c.matchesCount << " matches";
        EXPECT_EQ(missions.LeftMatchToShowDailyMissions(), c.left) << c.matchesCount << " matches";
    }
}

// An empty mission list counts as complete, so the reward is ready at once. GetReward does not set
// the received flag, which is why the test sets it by hand to see the reward withdrawn.
TEST_F(MissionControllerTest, NoMissionsIssuedMeansAllCompleteUntilTheRewardIsTaken) {
    EXPECT_TRUE(missions.AllMissionsComplete());
    EXPECT_TRUE(missions.RewardIsReady());
    missions.GetReward();
    EXPECT_TRUE(missions.RewardIsReady()) << "taking the reward changes nothing";
    player.MissionsRewardRecieved = true;
    EXPECT_FALSE(missions.RewardIsReady());
}

// Three rounds report every mission type once each, so listeners get three times the number of
// types, while the missions stay exactly as written.
TEST_F(MissionControllerTest, ReportsChangeNothingInTheProfile) {
    player.Missions = {{MissionType::Collide, 5}, {MissionType::Jump, 0}};
    const std::vector<MissionData> before = player.Missions;
    std::vector<MissionType> passedOn;
    missions.ProgressReported.Subscribe([&](MissionType t) { passedOn.push_back(t); });

    for (int round = 0; round < 3; ++round)
        for (MissionType type : Model::AllMissionTypes) missions.IncrementMissionProgress(type);
    missions.RefreshMissions();
    missions.GetReward();

    EXPECT_EQ(player.Missions, before);
    EXPECT_FALSE(player.MissionsRewardRecieved);
    // The test never sets the money, so 100 is what a new record starts with.
    EXPECT_EQ(player.SoftMoney(), 100);
    EXPECT_EQ(missions.CompletedMissionsCount(), 0);
    EXPECT_FALSE(missions.AllMissionsComplete()) << "0 of 2 missions complete";
    EXPECT_FALSE(missions.RewardIsReady());
    EXPECT_EQ(passedOn.size(), 3 * Model::AllMissionTypes.size());
}

TEST_F(MissionControllerTest, ThePanelFlagIsKeptForTheLaunch) {
    EXPECT_FALSE(missions.IsShowedDailyMissionsPopupInSession());
    missions.SetIsShowedDailyMissionsPopupInSession(true);
    EXPECT_TRUE(missions.IsShowedDailyMissionsPopupInSession());
}

}  // namespace
}  // namespace Quorvane::Core
