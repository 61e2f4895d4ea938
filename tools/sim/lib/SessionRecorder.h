#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/RandomGenerator.h"
#include "tools/sim/lib/MatchReport.h"
#include <glm/vec2.hpp>

namespace Quorvane::Core {
class BotCar;
class Car;
class Meta;
namespace Bonuses {
class Rocket;
}
}  // namespace Quorvane::Core

namespace Quorvane::Tools {

/// The simulator's player of the session flow and its note-taker. It plays whole sessions through
/// the game's session controller and its real screens, tapping their buttons with injected
/// touches as a player would: play in the menu (which goes through the connectivity gate), next
/// and then the screen in the tutorial, reconnect on the no-connection popup, and on the final
/// screen skip (or continue) once every place of the match is decided and the button is there. Meanwhile it writes one row per match: the
/// place and prize, the length, the player's knock-outs and jumps, the rockets, and what the
/// session did around it (the balance and level after it, an interstitial or banner shown, the
/// rating prompt found due).
///
/// A match still undecided after `TimeLimitSeconds` ends by the clock: a player still in play is
/// reported out at that moment (the place after the bots still in play, a loss), and the bots
/// still in play leave without a row.
///
/// Lives on its own object, made after the session's, so that it ticks after it. Main thread only.
class SessionRecorder : public Engine::Component {
public:
    struct Settings {
        double TimeLimitSeconds = 300.0;
        /// Matches to play; no new one is started after that.
        int Matches = 1;
        /// Seeds the player's answers to the popups: a booster offer taken (its video watched)
        /// or declined, the rating prompt rated with some stars or closed. The match's own draws
        /// are not touched.
        std::uint64_t Seed = 1;
        /// Chance of taking an offer and of rating when asked.
        float TakeChance = 0.5f;
    };

    /// `meta` must outlive the component.
    void Setup(Core::Meta& meta, Settings settings);

    /// Raised when a match has been played out and left, with its row.
    Engine::Event<const MatchRow&> MatchFinished;
    int MatchesPlayed() const { return matchesPlayed; }
    /// A match is under way (from its start until every place is decided).
    bool MatchRunning() const { return matchRunning; }
    /// Every match is played and left: the last one's continue has reached the menu again.
    bool Done() const;
    const std::vector<MatchRow>& Rows() const { return rows; }
    /// Plays the gate held back: the tap was answered by the no-connection popup.
    int GatedPlays() const { return gatedPlays; }
    /// The finger the recorder taps buttons with.
    static constexpr int FingerId = 0;

    /// Benchmarks: the wall time of the bots' drivers (the session's physics step, which is the
    /// match controller's: mostly the bots' floor probes into the physics world). Stamped by two
    /// probes that tick right before and right after the session. Off by default.
    void SetMeasureBotDrivers(bool value) { measureBotDrivers = value; }
    bool MeasureBotDrivers() const { return measureBotDrivers; }
    double BotDriverSeconds() const { return botDriverSeconds; }
    void AddBotDriverSeconds(double seconds) { botDriverSeconds += seconds; }

    void Update() override;
    void LateUpdate() override;

private:
    void OnMatchStarted();
    void OnMatchFinished(int place, int prize);
    bool MatchDecided() const;
    /// Starts a tap on the named button if a player could press it now.
    bool TapButton(const char* name);
    bool TapButton(const std::string& name) { return TapButton(name.c_str()); }
    /// Answers the booster offer or the rating prompt when one is open (after it has opened);
    /// returns whether one is.
    bool AnswerPopup();
    void Decide(bool byClock);
    void Leave();
    void WatchBots();
    void CountRockets();
    void OnBotHit(Core::Car& me, Core::Car& other);
    void OnBotFallOut(Core::Car& bot);

    Engine::Ref<Core::Meta> meta;
    Settings settings;
    bool measureBotDrivers = false;
    double botDriverSeconds = 0.0;
    Engine::Subscription startedSubscription;
    Engine::Subscription finishedSubscription;
    Engine::Subscription progressSubscription;

    /// Frames the menu stands before play is pressed.
    static constexpr int MenuFrames = 2;
    int menuFrames = 0;
    /// Frames left of the tap in progress (0: none), and where it is.
    int tapFrames = 0;
    glm::vec2 tapAt{0.0f};
    bool popupWasShown = false;
    int matchesPlayed = 0;
    int gatedPlays = 0;
    Engine::RandomGenerator answers;
    /// The popup being answered, frames it has stood, and the rating's star to tap next.
    std::string popupShown;
    int popupFrames = 0;
    bool popupAnswered = false;
    bool rateNext = false;
    /// What the next match's row carries: the offer answered before it, the rating answered in
    /// the menu before it.
    std::string pendingOffer;
    bool pendingOfferTaken = false;
    int pendingRating = -1;
    std::vector<MatchRow> rows;

    // ---- The match under way ----
    bool matchRunning = false;
    bool decided = false;
    bool playerFinished = false;
    int carsInMatch = 0;
    double startTime = 0.0;
    /// Game time when the last place was decided (the player's win, or the last bot frozen or out).
    double decidedTime = -1.0;
    int interstitialsBefore = 0;
    int bannersBefore = 0;
    int ratingPromptsBefore = 0;
    MatchRow current;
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
