#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/IMeta.h"

namespace Engine {
class PreferenceStore;
}
namespace Quorvane::Configuration {
class GameConfig;
struct LevelInfo;
}  // namespace Quorvane::Configuration
namespace Quorvane::Core {
class FollowCamera;
}

namespace Quorvane::App {

/// The executable's small session, standing in for the session controller until the menu and
/// the screens exist: it opens straight into a match on the profile's current level and starts
/// the next one when it ends.
///
/// At set-up it loads the profile, makes the mission controller, the match controller (the idle
/// scene of the current level block) and the sound settings, then sets the camera up. A moment
/// later it starts the first match: the bots are set up with the asset's count for the level and
/// the spawn fraction for the profile's match count, the player's trail is switched on and the
/// match starts (the match count grows and the profile is saved). When the player's match ends
/// it pays `GetMoneyPrize`, advances the level, counts the win or loss, saves the profile and
/// plays the win or drawn sting; after `gameOverDelay` it shows the result (the final-screen
/// place), and after `ResultSeconds` more, or at the player's tap, it leaves the match
/// (`FinishGameForBots`), sets the next level's block up and starts again.
///
/// No tutorial, offers, ads or analytics yet: no booster is ever given. Forwards the frame tick to
/// `Game::Update` and the physics step to `Game::FixedUpdate`. Main thread only.
class PlaySession : public Engine::Component, public Core::IMeta {
public:
    struct Settings {
        /// Bots per match; negative: as the asset says for the level.
        int Bots = -1;
        /// Seconds the idle field stands before a match starts.
        float StartSeconds = 0.5f;
        /// Seconds the result stands before the next match starts on its own.
        float ResultSeconds = 4.0f;
    };

    /// Where the player is: the four places of the flow (`GamePlace`), refined.
    enum class Phase {
        /// The idle field, waiting to start a match.
        Idle,
        /// The player's car is in play.
        Playing,
        /// The player's match ended; the game-over delay runs while the bots play on.
        GameOver,
        /// The result stands ("Tap to play").
        Result,
    };

    PlaySession();
    ~PlaySession() override;

    /// Loads the profile from `store`, builds the match controller in the camera's scene and sets
    /// it up for the profile's level block, then the camera. `config`, `store` and `followCamera`
    /// must outlive the session. Throws Engine::PreferenceStoreError when the store fails.
    void Setup(const Configuration::GameConfig& config, Engine::PreferenceStore& store,
               Core::FollowCamera& followCamera, Settings settings);

    Phase CurrentPhase() const { return phase; }
    /// The last finished match's place (1 is the winner) and prize; 0 before the first.
    int LastPlace() const { return lastPlace; }
    int LastPrize() const { return lastPrize; }
    /// Matches started and finished since launch.
    int MatchesStarted() const { return matchesStarted; }
    int MatchesFinished() const { return matchesFinished; }
    /// Cars in the running match, the player's included.
    int CarsInMatch() const { return carsInMatch; }
    const Configuration::GameConfig& Config() const { return *config; }
    /// The profile and the match controller, read-only (the HUD and tests).
    const Model::Player& Profile() const { return *player; }
    const Core::Game& Match() const { return *game; }

    /// The player asks for the next match (a tap on the result): it starts now instead of after
    /// `ResultSeconds`. Ignored in every other phase.
    void RequestNextMatch();

    /// Raised when a match starts, and when the player's match has ended (after the profile was
    /// saved).
    Engine::Event<> MatchStarted;
    Engine::Event<> MatchEnded;

    // ---- IMeta ----
    Model::Player& Player() override { return *player; }
    Core::Game& Game() override { return *game; }
    Core::SoundSettings* Sound() override { return sound.get(); }
    bool IsFirstSessionPerDay() const override { return false; }
    bool IsFirstMissionPopupPerSession() const override { return firstMissionPopup; }
    void SetIsFirstMissionPopupPerSession(bool value) override { firstMissionPopup = value; }
    bool ShouldShowGlovesRewarded() const override;
    bool ShouldShowRocketRewarded() const override;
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

    /// The level block of the profile's current level.
    const Configuration::LevelInfo& CurrentLevelBlock() const;

    void Update() override;
    void FixedUpdate() override;

private:
    void StartGameInternal();

    const Configuration::GameConfig* config = nullptr;
    std::unique_ptr<Model::Player> player;
    std::unique_ptr<Core::MissionController> missionController;
    std::unique_ptr<Core::Game> game;
    std::unique_ptr<Core::SoundSettings> sound;
    Settings settings;
    Model::GamePlace gamePlace = Model::GamePlace::Menu;
    Phase phase = Phase::Idle;
    bool firstMissionPopup = true;
    /// Game seconds left in the current phase's wait.
    float waitSeconds = 0.0f;
    bool nextRequested = false;
    int lastPlace = 0;
    int lastPrize = 0;
    int matchesStarted = 0;
    int matchesFinished = 0;
    int carsInMatch = 0;
};

}  // namespace Quorvane::App
