/*
 * Fills the popup from the stored missions and the configuration, then keeps it current in two
 * ways: the reward widgets follow the mission controller's event, and the timer runs down on frame
 * time. Setup has to come before anything that reaches the mission controller, since that goes
 * through the session pointer it stores. Disabling the panel drops the reward subscription, and
 * the next Setup makes a new one.
 */
#include "game/ui/DailyMissionsPanel.h"

#include <algorithm>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "game/configuration/GameConfig.h"
#include "game/core/IMeta.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/ui/MissionsTimeLeft.h"

namespace Quorvane::UI {

void DailyMissionsPanel::Awake() {
    BasePopup::Awake();
    // Before the first Setup there is no session to pay from, so a click does nothing.
    AddOnEnableSubscription(getRewardButton->OnClick, [this] {
        if (meta == nullptr) return;
        MissionController().GetReward();
        if (auto* sound = Core::SoundManager::Instance()) sound->CollectCoins();
    });
}

Core::MissionController& DailyMissionsPanel::MissionController() const { return meta->MissionController(); }

void DailyMissionsPanel::Setup(Core::IMeta& value, const Configuration::GameConfig& config,
                               float timeToCompleteMissionsSec) {
    meta = &value;
    timeInSeconds = timeToCompleteMissionsSec;
    const Model::Player& player = meta->Player();
    for (std::size_t i = 0; i < player.Missions.size(); ++i) {
        const Model::MissionData& mission = player.Missions[i];
        // Plates and missions pair up by index. With three plates and four missions, i = 3 is
        // logged as mission 4 of 4 and skipped, while the first three are still filled.
        if (i >= missions.size() || !missions[i]) {
            Engine::Log::Error("The daily missions panel has no plate for mission {} of {}", i + 1, player.Missions.size());
            continue;
        }
        // Caught inside the loop, so one unknown mission does not keep the later ones, or the rest
        // of the panel, from being filled.
        try {
            missions[i]->Setup(config.GetMissionConfig(mission.Type), mission.MissionProgress);
        } catch (const std::exception& e) {
            // A stored mission the configuration does not know: its plate stays hidden.
            Engine::Log::Error("Daily mission {} is not shown: {}", i + 1, e.what());
        }
    }
    coinsAmountText->SetText(std::to_string(config.MissionsReward()));
    const std::int32_t completed = MissionController().CompletedMissionsCount();
    const std::int32_t setSize = config.MissionsCount();
    // Two of three complete fill the bar to about 0.67 and read "2/3"; an empty set gives 0
    // instead of dividing by zero.
    progressImage->SetFillAmount(setSize > 0 ? static_cast<float>(completed) / static_cast<float>(setSize) : 0.0f);
    progressText->SetText(fmt::format("{}/{}", completed, setSize));
    UpdateRewardVisibility();
    // The widgets were set just above because the event tells only of later changes. The handler
    // captures this, so the subscription is held in a member that OnDisable resets.
    rewardAvailableSubscription =
        MissionController().RewardAvailableChanged.SubscribeScoped([this] { UpdateRewardVisibility(); });
    meta->SetIsFirstMissionPopupPerSession(false);
    ShowTimer();
}

void DailyMissionsPanel::UpdateRewardVisibility() {
    const Core::MissionController& missionController = MissionController();
    getRewardButton->GetGameObject().SetActive(missionController.RewardIsReady());
    description->SetActive(!missionController.AllMissionsComplete());
    rewardReceived->SetActive(meta->Player().MissionsRewardRecieved);
}

void DailyMissionsPanel::Update() {
    // Held at 0, so an expired timer stays there instead of counting into negative time.
    timeInSeconds = std::max(0.0, timeInSeconds - static_cast<double>(Engine::Time::DeltaTime()));
    ShowTimer();
}

void DailyMissionsPanel::ShowTimer() {
    // The text changes once a second: write it only then.
    const std::int64_t shown = MissionsTimeLeft::ShownSeconds(timeInSeconds);
    if (shown == shownSeconds) return;
    // Kept when the panel closes: a reopening that lands on the same second finds the right text
    // already in place.
    shownSeconds = shown;
    timerText->SetText(MissionsTimeLeft::Format(timeInSeconds));
}

void DailyMissionsPanel::OnDisable() {
    BasePopup::OnDisable();
    rewardAvailableSubscription.Reset();
}

}  // namespace Quorvane::UI
