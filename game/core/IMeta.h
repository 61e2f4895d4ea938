#pragma once

#include "game/core/GamePlace.h"

namespace Quorvane::Model {
class Player;
}

namespace Quorvane::Core {

class Game;
class MissionController;
class SoundSettings;

/// The session as the match controller, the screens and the popups see it. `Meta` implements it;
/// the headless simulator has a small session of its own.
class IMeta {
public:
    virtual ~IMeta() = default;

    /// The one profile of the running game, shared by everybody.
    virtual Model::Player& Player() = 0;
    virtual Core::Game& Game() = 0;
    /// The sound switch; nullptr where the session runs without one (the simulator).
    virtual SoundSettings* Sound() = 0;
    virtual bool IsFirstSessionPerDay() const = 0;
    virtual bool IsFirstMissionPopupPerSession() const = 0;
    virtual void SetIsFirstMissionPopupPerSession(bool value) = 0;
    virtual bool ShouldShowGlovesRewarded() const = 0;
    virtual bool ShouldShowRocketRewarded() const = 0;
    virtual bool ShowAdForGloves() const = 0;
    virtual bool ShowAdForRocket() const = 0;
    virtual Core::MissionController& MissionController() = 0;
    virtual Model::GamePlace GamePlace() const = 0;

    virtual void StartGame() = 0;
    virtual void StartGameAfterTutorial() = 0;
    /// Called by the match controller once per match when the player's match ends: `place` is the
    /// bots still in play + 1 (1 when the player is the last car), `usedGloves` whether the player's
    /// car carries gloves at that moment.
    virtual void FinishGame(int place, bool usedGloves) = 0;
    virtual void GoToMenu() = 0;
    virtual void GivePlayerGlovesBooster(Model::GamePlace gamePlace) = 0;
    virtual void GivePlayerRocketBooster(Model::GamePlace gamePlace) = 0;

protected:
    IMeta() = default;
    IMeta(const IMeta&) = delete;
    IMeta& operator=(const IMeta&) = delete;
};

}  // namespace Quorvane::Core
