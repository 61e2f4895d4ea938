/*
 * Answers questions about the daily missions from the profile and configuration on each call, so a
 * changed match count shows at once.
 */
#include "game/core/MissionController.h"

#include "game/configuration/GameConfig.h"
#include "game/core/Player.h"

namespace Quorvane::Core {

MissionController::MissionController(const Configuration::GameConfig& config, Model::Player& player)
    : config(config), player(player) {}

void MissionController::IncrementMissionProgress(Model::MissionType missionType) {
    ProgressReported.Raise(missionType);
}

void MissionController::RefreshMissions() {}

void MissionController::GetReward() {}

bool MissionController::ShouldShowDailyMissions() const {
    return player.MatchesCount >= config.MatchesCountToViewMissions();
}

std::int32_t MissionController::LeftMatchToShowDailyMissions() const {
    // With a threshold of 5, 3 matches played give 2 and 7 played give -2.
    return config.MatchesCountToViewMissions() - player.MatchesCount;
}

bool MissionController::AllMissionsComplete() const {
    return completedMissionsCount == static_cast<std::int32_t>(player.Missions.size());
}

// An empty mission list counts as complete, so only MissionsRewardRecieved then holds the reward
// back.
bool MissionController::RewardIsReady() const { return AllMissionsComplete() && !player.MissionsRewardRecieved; }

}  // namespace Quorvane::Core
