#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/MissionPlate.h"
#include "game/ui/common/BasePopup.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
class MissionController;
}  // namespace Quorvane::Core

namespace Quorvane::UI {

/// The daily missions: one plate per stored mission, how many of the set are complete, the coins
/// the set pays, the reward button while the reward is ready, and the time left of the day of the
/// set counting down while the panel is open. Opened by the menu's missions button.
class DailyMissionsPanel final : public Common::BasePopup {
public:
    Engine::Ref<Engine::Text> timerText;
    Engine::Ref<Engine::Button> getRewardButton;
    /// What the set is about; shown until every mission is complete.
    Engine::Ref<Engine::GameObject> description;
    Engine::Ref<Engine::Text> coinsAmountText;
    std::vector<Engine::Ref<MissionPlate>> missions;
    Engine::Ref<Engine::GameObject> rewardReceived;
    /// A filled image: the part of the set complete.
    Engine::Ref<Engine::Image> progressImage;
    Engine::Ref<Engine::Text> progressText;

    /// Right after the panel is shown. `timeToCompleteMissionsSec`: seconds left of the set's day
    /// (MissionsTimeLeft::SecondsLeft); what is not above 0 shows 00:00:00.
    void Setup(Core::IMeta& meta, const Configuration::GameConfig& config, float timeToCompleteMissionsSec);

    Core::MissionController& MissionController() const;
    /// Seconds left as the timer counts them now.
    double TimeInSeconds() const { return timeInSeconds; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void UpdateRewardVisibility();
    void ShowTimer();

    /// Kept in double: a day's worth of seconds in a float would lose a tenth of every frame's
    /// time to rounding, and the timer would run slow.
    double timeInSeconds = 0.0;
    Core::IMeta* meta = nullptr;
    /// Whole seconds the timer text shows; -1 before it is first written.
    std::int64_t shownSeconds = -1;
    Engine::Subscription rewardAvailableSubscription;
};

}  // namespace Quorvane::UI
