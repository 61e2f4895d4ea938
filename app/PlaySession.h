#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "game/core/MatchSession.h"

namespace Engine {
class PreferenceStore;
}

namespace Quorvane::App {

/// The executable's small session, standing in for the session controller until the menu and
/// the screens exist: it opens straight into a match on the profile's current level and starts
/// the next one when it ends.
///
/// At set-up it loads the profile and sets the match session up with a sound switch. A moment
/// later it starts the first match; the match session does the bookkeeping around it. After
/// `gameOverDelay` it shows the result (the final-screen place), and after `ResultSeconds` more,
/// or at the player's tap, it leaves the match (`FinishGameForBots`), sets the next level's block
/// up and starts again. No tutorial, offers, ads or analytics yet. Main thread only.
class PlaySession : public Core::MatchSession {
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
    /// The profile, read-only (the HUD and tests).
    const Model::Player& Profile() const { return *profile; }

    /// The player asks for the next match (a tap on the result): it starts now instead of after
    /// `ResultSeconds`. Ignored in every other phase.
    void RequestNextMatch();

    /// Raised when a match starts, and when the player's match has ended (after the profile was
    /// saved).
    Engine::Event<> MatchStarted;
    Engine::Event<> MatchEnded;

    void Update() override;

protected:
    void OnMatchStarted() override;
    void OnMatchFinished(int place, int prize) override;

private:
    std::unique_ptr<Model::Player> profile;
    Settings settings;
    Phase phase = Phase::Idle;
    /// Game seconds left in the current phase's wait.
    float waitSeconds = 0.0f;
    bool nextRequested = false;
    int lastPlace = 0;
    int lastPrize = 0;
    int matchesStarted = 0;
    int matchesFinished = 0;
};

}  // namespace Quorvane::App
