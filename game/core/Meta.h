#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Routine.h"
#include "game/ads/AdsStatus.h"
#include "game/common/DateTime.h"
#include "game/core/IMeta.h"
#include "game/core/MatchResult.h"

namespace Engine {
class GameObject;
class PreferenceStore;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
struct LevelInfo;
}  // namespace Quorvane::Configuration
namespace Quorvane::AdsSystems {
class BackgroundAdController;
}

namespace Quorvane::Core {

class FollowCamera;
class MoveAroundCamera;
class SessionScreens;

/// The session controller of the main scene and the game's composition root. At start it loads
/// the profile, starts the ad service, makes the match controller, the mission controller, the
/// interstitial pacer and the sound switch, decides whether this launch begins a new day and
/// shows the menu. Then it drives the flow menu → (tutorial or booster offer) → match → game-over
/// delay → (interstitial) → final screen → menu, paying prizes, advancing the level, and deciding
/// when the banner, the after-match interstitial, the rating prompt and the booster offers are
/// due. It forwards the frame tick to `Game::Update` and the physics step to `Game::FixedUpdate`.
///
/// Screens and popups reach it only through `IMeta`; it reaches them only through its
/// `SessionScreens`. Main thread only.
class Meta : public Engine::Component, public IMeta {
public:
    /// What the scene gives the session before its first frame (the editor's references). Every
    /// pointer must outlive the component; `attributionObject` may be null.
    struct References {
        const Configuration::GameConfig* config = nullptr;
        Engine::PreferenceStore* store = nullptr;
        Core::FollowCamera* followCamera = nullptr;
        Core::MoveAroundCamera* storeCamera = nullptr;
        /// The attribution SDK's object: inactive until the ad service is initialised.
        Engine::GameObject* attributionObject = nullptr;
    };

    Meta();
    ~Meta() override;

    /// Before the first frame. `screens` is where the menu, the match screens and the popups are
    /// shown.
    void Setup(References references, std::unique_ptr<SessionScreens> screens);
    /// The local clock the new-day and rating rules read (tests); the system's by default.
    void SetClock(std::function<Common::DateTime()> clock) { now = std::move(clock); }

    // ---- IMeta ----
    Model::Player& Player() override { return *player; }
    Core::Game& Game() override { return *game; }
    SoundSettings* Sound() override { return sound.get(); }
    bool IsFirstSessionPerDay() const override { return isFirstSessionPerDay; }
    bool IsFirstMissionPopupPerSession() const override { return isFirstMissionPopupPerSession; }
    void SetIsFirstMissionPopupPerSession(bool value) override { isFirstMissionPopupPerSession = value; }
    /// The menu's gloves button: the car has no gloves and a match has been played.
    bool ShouldShowGlovesRewarded() const override;
    /// The menu's rocket button: the car has no rocket and the rocket's first match is near.
    bool ShouldShowRocketRewarded() const override;
    /// The first gloves and the first rocket are free; later ones cost a rewarded video.
    bool ShowAdForGloves() const override;
    bool ShowAdForRocket() const override;
    Core::MissionController& MissionController() override { return *missionController; }
    Model::GamePlace GamePlace() const override { return gamePlace; }
    void StartGame() override;
    void StartGameAfterTutorial() override;
    void FinishGame(int place, bool usedGloves) override;
    void GoToMenu() override;
    void GivePlayerGlovesBooster(Model::GamePlace place) override;
    void GivePlayerRocketBooster(Model::GamePlace place) override;

    // ---- The session's own rules ----
    /// The gloves offer before the second match.
    bool ShouldShowGlovesPopup() const;
    /// The rocket offer before match `rocketBonusStartWithMatch`.
    bool ShouldShowRocketPopup() const;
    bool ExceedRateUsDeclines() const;
    bool ShowFirstRateUs() const;
    bool TimeToRepeatRateUs() const;
    /// The level block of the profile's level, and the one after it (block 0 after the last).
    const Configuration::LevelInfo& CurrentLevelBlock() const;
    const Configuration::LevelInfo& NextLevelBlock() const;
    /// Whether the rating prompt is due; the answer is also left in `Player.IsNeedsToShowRateUs`.
    bool CheckRateUs();
    /// Whole hours from the last decline of the rating prompt to now.
    std::int64_t GetCurrentTimeDiffForRateUs() const;
    /// The bots' target spawn fraction: the easier value early on, moving linearly to the normal
    /// one over `levelsWithEasierBots` matches.
    static float GetTargetSpawnFieldPercent(const Configuration::GameConfig& config, int matchesCount);

    /// The session has started: the profile, the match controller and the rest exist.
    bool IsSetUp() const { return started; }
    /// The profile and the match controller, read-only (overlays, tools and tests).
    const Model::Player& Profile() const { return *player; }
    const Core::Game& Match() const { return *game; }
    const Configuration::GameConfig& Config() const { return *config; }
    /// Matches started since launch.
    int SessionMatchesCount() const { return sessionMatchesCount; }
    /// The last finished match's result; nullopt before the first.
    const std::optional<MatchResult>& LastMatchResult() const { return matchResult; }
    /// How many times since launch the rating prompt was found due after a match, an interstitial
    /// was asked for after a match, and the banner was shown after a match.
    int RatingPromptsDue() const { return ratingPromptsDue; }
    int AfterMatchInterstitialsAsked() const { return afterMatchInterstitialsAsked; }
    int BannersShownAfterMatch() const { return bannersShownAfterMatch; }
    /// Raised as a match starts (the profile saved); as the player's match ends, with the place
    /// and the prize (the profile saved, before the game-over delay); and as the final screen is
    /// shown.
    Engine::Event<> MatchStarted;
    Engine::Event<int, int> MatchFinished;
    Engine::Event<> FinalScreenShown;
    /// Raised once, at start, right after the match controller has set its first idle scene up
    /// (the replay recorder hooks in here).
    Engine::Event<Core::Game&> MatchControllerReady;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void StartGameInternal();
    void ProceedToFinalScreen(MatchResult result);
    void UpdateSessionsPerDayNumber();
    void ShowPrivacyPolicyPopupIfNeeded();
    void InterstitialCounter(AdsSystems::AdsStatus status);
    void AdvertisementOnInitialized();
    void AdvertisementOnInterstitialAfterMatch(AdsSystems::AdsStatus status);
    Engine::Routine UpdateGameTimeProcess();
    Engine::Routine FinishGameProcess(int place, bool usedGloves);
    void ShowMenu();

    const Configuration::GameConfig* config = nullptr;
    Engine::PreferenceStore* store = nullptr;
    Engine::Ref<FollowCamera> followCamera;
    Engine::Ref<MoveAroundCamera> storeCamera;
    Engine::Ref<Engine::GameObject> attributionObject;
    std::unique_ptr<SessionScreens> screens;
    std::function<Common::DateTime()> now;

    std::unique_ptr<Model::Player> player;
    std::unique_ptr<Core::MissionController> missionController;
    std::unique_ptr<AdsSystems::BackgroundAdController> backgroundAdController;
    std::unique_ptr<Core::Game> game;
    std::unique_ptr<SoundSettings> sound;

    double startLevelTime = 0.0;
    int sessionMatchesCount = 0;
    std::optional<MatchResult> matchResult;
    Model::GamePlace gamePlace = Model::GamePlace::Menu;
    bool isFirstMissionPopupPerSession = false;
    bool isFirstSessionPerDay = false;
    bool started = false;
    /// The player's match has ended and the final screen is on its way.
    bool finishing = false;

    Engine::Subscription interstitialCounterSubscription;
    Engine::Subscription gdprSubscription;
    Engine::Subscription initializedSubscription;
    Engine::Subscription afterMatchInterstitialSubscription;

    int ratingPromptsDue = 0;
    int afterMatchInterstitialsAsked = 0;
    int bannersShownAfterMatch = 0;
};

}  // namespace Quorvane::Core
