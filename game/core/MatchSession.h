#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/core/IMeta.h"

namespace Quorvane::Configuration {
class GameConfig;
struct LevelInfo;
}  // namespace Quorvane::Configuration

namespace Quorvane::Core {

class FollowCamera;

/// A session with no menu, store or popups: the bookkeeping the session controller does around
/// each match, for the executable's play-now session and the simulator's until the screens exist.
///
/// `Setup` makes the mission controller and the match controller (the idle scene of the profile's
/// level block) and sets the camera up. `StartGame` sets the bots up with the asset's count for
/// the level (or a fixed count) and the spawn fraction for the profile's match count, switches the
/// player's trail on and starts the match at once (no tutorial, no offer: no booster is given); the
/// match count grows and the profile is saved. When the player's match ends, `FinishGame` advances
/// the level, counts the win or loss and the missions, pays `GetMoneyPrize`, saves the profile and
/// plays the win or drawn sting where there is sound. `GoToMenu` sets the new level's block up.
///
/// Forwards the frame tick to `Game::Update` and the physics step to `Game::FixedUpdate`, as the
/// session controller does. Main thread only.
class MatchSession : public Engine::Component, public IMeta {
public:
    ~MatchSession() override;

    /// The level block of the profile's current level.
    const Configuration::LevelInfo& CurrentLevelBlock() const;
    const Configuration::GameConfig& Config() const { return *config; }
    /// Cars in the running (or last) match, the player's included.
    int CarsInMatch() const { return carsInMatch; }
    /// The match controller, read-only (the HUD and tests).
    const Core::Game& Match() const { return *game; }

    // ---- IMeta ----
    Model::Player& Player() override { return *player; }
    Core::Game& Game() override { return *game; }
    SoundSettings* Sound() override { return sound.get(); }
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

    void Update() override;
    void FixedUpdate() override;

protected:
    MatchSession();

    /// `config`, `profile` and `followCamera` must outlive the session. With `withSound` the
    /// session has a sound switch on the profile (`Sound()`), otherwise none.
    void SetupSession(const Configuration::GameConfig& config, Model::Player& profile, FollowCamera& followCamera,
                      bool withSound);
    /// Bots per match; negative: as the asset says for the level.
    void SetBotsPerMatch(int count) { botsPerMatch = count; }
    void SetGamePlace(Model::GamePlace place) { gamePlace = place; }
    bool HasMatchController() const { return game != nullptr; }
    /// Destroys the match controller, then the mission controller: a session that owns the profile
    /// calls it in its destructor, before the profile goes (the base's destructor comes too late).
    void TearDownSession();

    /// The match has just started (the profile is saved).
    virtual void OnMatchStarted() {}
    /// The player's match has ended and the profile is saved; `prize` coins were paid.
    virtual void OnMatchFinished(int place, int prize) {
        (void)place;
        (void)prize;
    }

private:
    void StartGameInternal();

    const Configuration::GameConfig* config = nullptr;
    Model::Player* player = nullptr;
    std::unique_ptr<Core::MissionController> missionController;
    std::unique_ptr<Core::Game> game;
    std::unique_ptr<SoundSettings> sound;
    Model::GamePlace gamePlace = Model::GamePlace::Menu;
    bool firstMissionPopup = true;
    int botsPerMatch = -1;
    int carsInMatch = 0;
};

}  // namespace Quorvane::Core
