#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/MatchSession.h"
#include "tools/sim/lib/MatchReport.h"

namespace Quorvane::Core {
class BotCar;
class Car;
namespace Bonuses {
class Rocket;
}
}  // namespace Quorvane::Core

namespace Quorvane::Tools {

/// The simulator's small session: it stands in for the session controller, playing one match after
/// another the way the game does (the match session does the bookkeeping around each match:
/// bots, start, prize, level, wins and losses, the saved profile). After the player's match it
/// lets the bots play on until every place is decided (as the final screen does), leaves
/// (`FinishGameForBots`) and goes back to the menu (`Setup` for the new level's block). Menus,
/// offers, ads and the tutorial are skipped: no booster is ever given. It has no sound.
///
/// A match still undecided after `TimeLimitSeconds` ends by the clock: the bots still in play are
/// removed without a row, and a player still in play is scored as if out at that moment (the place
/// after the bots still in play), counted as a loss.
///
/// Main thread only.
class SimSession : public Core::MatchSession {
public:
    struct Settings {
        /// Bots per match; negative: as the asset says (`botsCount`, or `botsCountAfterIncrease`
        /// past `botsCountIncreaseAfterLevel`).
        int Bots = -1;
        double TimeLimitSeconds = 300.0;
        /// Matches to play; the session stops starting new ones after that.
        int Matches = 1;
    };

    SimSession();
    ~SimSession() override;

    /// Builds the match controller in the camera's scene and sets the idle scene up, then the
    /// camera. `config`, `player` and `followCamera` must outlive the session.
    void Setup(const Configuration::GameConfig& config, Model::Player& player, Core::FollowCamera& followCamera,
               Settings settings);

    /// Raised when a match has been played out, with its row.
    Engine::Event<const MatchRow&> MatchFinished;
    int MatchesPlayed() const { return matchesPlayed; }
    /// A match is under way (from its start until it is played out).
    bool MatchRunning() const { return matchRunning; }
    /// Benchmarks: measure the wall time of the bots' drivers (`Game::FixedUpdate`, whose cost is
    /// mostly the bots' floor probes into the physics world). Off by default.
    void SetMeasureBotDrivers(bool value) { measureBotDrivers = value; }
    double BotDriverSeconds() const { return botDriverSeconds; }
    bool Done() const { return matchesPlayed >= settings.Matches; }
    const std::vector<MatchRow>& Rows() const { return rows; }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

protected:
    void OnMatchStarted() override;
    void OnMatchFinished(int place, int prize) override;

private:    /// Every place is known: the player's match ended and no bot is left undecided.
    bool MatchDecided() const;
    void EndMatch(bool byClock);
    void WatchBots();
    void CountRockets();
    void OnBotHit(Core::Car& me, Core::Car& other);
    void OnBotFallOut(Core::Car& bot);

    Settings settings;
    bool measureBotDrivers = false;
    double botDriverSeconds = 0.0;

    /// Frames the menu stands between two matches.
    static constexpr int MenuFrames = 2;
    int menuFrames = 0;
    int matchesPlayed = 0;
    std::vector<MatchRow> rows;

    // ---- The match under way ----
    bool matchRunning = false;
    bool playerFinished = false;
    double startTime = 0.0;
    /// Game time when the last place was decided (the player's win, or the last bot frozen or out).
    double decidedTime = -1.0;
    MatchRow current;
    Engine::EventToken progressToken = 0;
    struct BotWatch {
        Engine::Ref<Core::BotCar> bot;
        /// Game time of the latest hit by another bot; negative: none yet.
        double lastBotHit = -1.0;
    };
    std::vector<BotWatch> watchedBots;
    struct RocketWatch {
        Engine::Ref<Core::Bonuses::Rocket> rocket;
        bool exploded = false;
    };
    std::vector<RocketWatch> rockets;
};

}  // namespace Quorvane::Tools
