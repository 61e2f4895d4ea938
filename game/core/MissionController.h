#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/core/MissionType.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Model {
class Player;
}

namespace Quorvane::Core {

/// The one place that game events report mission progress to and that screens ask about the
/// daily missions. It answers from the profile and changes nothing: progress, refreshing and the
/// reward have no effect in this game yet, and `RewardAvailableChanged` is never raised.
/// The session creates one after the profile is loaded; `config` and `player` must outlive it.
class MissionController {
public:
    MissionController(const Configuration::GameConfig& config, Model::Player& player);
    MissionController(const MissionController&) = delete;
    MissionController& operator=(const MissionController&) = delete;

    /// Where the match, the session and the store report progress. The profile is neither changed
    /// nor saved; the report is only passed on to `ProgressReported`.
    void IncrementMissionProgress(Model::MissionType missionType);
    /// No effect.
    void RefreshMissions();
    /// No effect.
    void GetReward();

    std::int32_t CompletedMissionsCount() const { return completedMissionsCount; }
    /// The player has played enough matches to be offered the missions.
    bool ShouldShowDailyMissions() const;
    /// Matches still to play before the missions are offered; zero or negative once they are.
    std::int32_t LeftMatchToShowDailyMissions() const;
    /// Every issued mission is complete (true with no missions issued: 0 of 0).
    bool AllMissionsComplete() const;
    bool RewardIsReady() const;

    bool IsShowedDailyMissionsPopupInSession() const { return isShowedDailyMissionsPopupInSession; }
    void SetIsShowedDailyMissionsPopupInSession(bool value) { isShowedDailyMissionsPopupInSession = value; }

    /// For the missions panel while it is shown. Never raised.
    Engine::Event<> RewardAvailableChanged;
    /// Every report to `IncrementMissionProgress`, as it arrives: lets tools and tests see what the
    /// match reports (knock-outs, collisions, jumps) without the missions counting anything.
    Engine::Event<Model::MissionType> ProgressReported;

private:
    const Configuration::GameConfig& config;
    Model::Player& player;
    std::int32_t completedMissionsCount = 0;
    bool isShowedDailyMissionsPopupInSession = false;
};

}  // namespace Quorvane::Core
