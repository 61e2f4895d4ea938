#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/AdsStatus.h"
#include "game/ui/RacerInfo.h"
#include "game/ui/common/BaseScreen.h"

namespace Engine {
class Button;
class GameObject;
class Routine;
class Text;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IGame;
class IMeta;
}  // namespace Quorvane::Core

namespace Quorvane::UI {

class RacersTable;
class TotalCoins;

/// Shown when the player's match is over (a win or a fall): the congratulation for the place, the
/// coin counter, the results table filling in live while bots still drive behind it, a rewarded
/// video for extra coins, a skip button revealed after `skipAdDelay`, and continue.
///
/// The prize is already paid and saved when the session shows it and calls `Setup`.
class FinalScreen : public Common::BaseScreen {
public:
    // ---- Set by the screen's template. ----
    Engine::Ref<TotalCoins> totalCoins;
    Engine::Ref<Engine::Button> skipAdButton;
    Engine::Ref<Engine::GameObject> skipAd;
    Engine::Ref<Engine::Button> showAdButton;
    /// The video offer: the object that holds `showAdButton` and its caption.
    Engine::Ref<Engine::GameObject> showAd;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<Engine::GameObject> continueButtonGO;
    Engine::Ref<Engine::Text> congratsText;
    Engine::Ref<RacersTable> racersTable;
    /// The video button's caption: "+" and the coins a watched video adds (optional).
    Engine::Ref<Engine::Text> videoPrizeText;
    /// "Watch again": leaves like continue, then plays the match's replay (optional; shown only
    /// where the scene keeps replays and can play them).
    Engine::Ref<Engine::Button> watchAgainButton;
    Engine::Ref<Engine::GameObject> watchAgainGO;

    /// `racers` is the match's live list of cars out of play (worst place first); `place` the
    /// player's, from 1.
    void Setup(Core::IMeta& meta, Core::IGame& game, const Configuration::GameConfig& gameConfig, std::int32_t place,
               const std::vector<RacerInfo>& racers);

    /// Leaves for the menu: the bots still driving are removed first.
    void GoToMenuButton();
    /// Stops listening for the video's outcome.
    void RewardedAdClosed();

    bool AdvertisementShown() const { return advertisementShown; }
    std::int32_t PlayerPlace() const { return playerPlace; }

    void Awake() override;
    void OnDisable() override;

private:
    void SkipAdButtonOnClick();
    void ContinueButtonOnClick();
    void ShowAdButtonOnClick();
    void WatchAgainButtonOnClick();
    void OnUpdateRaceResults(const std::vector<RacerInfo>& racers);
    void PlayerOnSoftMoneyChanged(std::int32_t value);
    void OnRewardedVideo(AdsSystems::AdsStatus status);
    Engine::Routine ShowSkipAdWithDelay();
    void Unsubscribe();

    Core::IMeta* meta = nullptr;
    Core::IGame* game = nullptr;
    const Configuration::GameConfig* config = nullptr;
    bool advertisementShown = false;
    std::int32_t playerPlace = 0;
    Engine::EventToken raceResultsToken = 0;
    Engine::EventToken softMoneyToken = 0;
    Engine::EventToken rewardedToken = 0;
};

}  // namespace Quorvane::UI
