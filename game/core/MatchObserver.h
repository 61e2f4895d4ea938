#pragma once

#include <cstdint>
#include <string>

namespace Quorvane::Configuration {
struct LevelInfo;
}

namespace Quorvane::Core {

class Game;

/// Hears what decides a match as the match controller does it: the replay recorder writes it
/// down, the replay player feeds it back. `Game` calls it from the matching operations, before it
/// acts (so that an observer may fix the random generator before the bots are drawn). Main thread.
class MatchObserver {
public:
    virtual ~MatchObserver() = default;

    /// `Setup` for `levelInfo`: a new idle scene, so a new recording.
    virtual void OnSetup(const Game& game, const Configuration::LevelInfo& levelInfo) = 0;
    /// `SetupBots`, before any bot is drawn.
    virtual void OnSetupBots(const Game& game, int botsCount, float botTargetSpawnFieldPercent) = 0;
    /// The store put a skin or trail (by its template's name) on the player's car.
    virtual void OnSetPlayerSkin(const std::string& skinName) = 0;
    virtual void OnSetPlayerTrail(const std::string& trailName) = 0;
    virtual void OnGivePlayerGloves() = 0;
    virtual void OnGivePlayerRocket() = 0;
    virtual void OnStart() = 0;
    /// Every frame (`Game::Update`) and every physics step (`Game::FixedUpdate`), before the
    /// match controller's own work.
    virtual void OnFrame(const Game& game) = 0;
    virtual void OnFixedStep(const Game& game) = 0;
    /// The player's input through `IGame`, as it arrives (also when the match ignores it).
    virtual void OnTurn(float direction) = 0;
    virtual void OnStopTurn() = 0;
    virtual void OnTap() = 0;
    /// The player leaves the match (`FinishGameForBots`): what was recorded is complete.
    virtual void OnLeave(const Game& game) = 0;
};

}  // namespace Quorvane::Core
