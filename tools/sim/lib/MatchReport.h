#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quorvane::Tools {

/// What one simulated match was like, for the player (the autopilot) and for the field.
struct MatchRow {
    /// The player's place, 1 for a win.
    int Place = 0;
    /// Seconds of game time from the start until every place was decided (or the time limit).
    double LengthSeconds = 0.0;
    /// Seconds of game time from the start until the player's car was out (or won, or the limit).
    double PlayerSeconds = 0.0;
    /// Bots that fell soon enough after the player hit them.
    int Knockouts = 0;
    /// Jumps of the player's car.
    int Jumps = 0;
    /// Rockets fired by any car, and how many of them hit a car other than their owner.
    int RocketsFired = 0;
    int RocketHits = 0;
    /// Coins the session paid for the player's place.
    int Coins = 0;

    // ---- What the session did around the match. ----
    /// The level played, and the coin balance once the final screen was left.
    int Level = 0;
    int Balance = 0;
    /// An interstitial was asked for after the match; the banner was shown after it; the rating
    /// prompt was found due after it.
    bool InterstitialShown = false;
    bool BannerShown = false;
    bool RatingPromptDue = false;
    /// The booster offered before the match ("gloves", "rocket", or empty) and whether the player
    /// took it; the player's answer to a rating prompt met in the menu before it (the stars, 0 for
    /// closed, -1 for none).
    std::string Offer;
    bool OfferTaken = false;
    int RatingAnswer = -1;

    // ---- For the tuning summary (text output only). ----
    /// Cars that left by falling, and cars still in play when the time limit ended the match.
    int CarsFallen = 0;
    int CarsByClock = 0;
    /// Bots that fell, and of those the ones that fell within the knock-out time of being hit by
    /// another bot (bots knocking each other out).
    int BotFalls = 0;
    int BotFallsAfterBotHit = 0;
};

/// The figures over a whole run.
struct RunSummary {
    int Matches = 0;
    double MedianLengthSeconds = 0.0;
    double P90LengthSeconds = 0.0;
    /// Player's place -> matches that ended in it.
    std::map<int, int> Places;
    double SimulatedSeconds = 0.0;
    double WallSeconds = 0.0;
    /// Simulated seconds per wall second.
    double Speed = 0.0;
    double PeakRssMb = 0.0;
    /// Over the whole run: interstitials and banners shown after matches, rating prompts due.
    int Interstitials = 0;
    int Banners = 0;
    int RatingPromptsDue = 0;
    /// Booster offers taken and declined, rating prompts answered with stars and closed.
    int OffersTaken = 0;
    int OffersDeclined = 0;
    int Ratings = 0;
    int RatingsDeclined = 0;
};

/// The median of `values` (the mean of the two middle ones for an even count); 0 when empty.
double Median(std::vector<double> values);
/// The nearest-rank percentile `p` (0 .. 100) of `values`: the smallest value with at least p %
/// of the values at or below it; 0 when empty.
double Percentile(std::vector<double> values, double p);

RunSummary Summarize(const std::vector<MatchRow>& rows, double simulatedSeconds, double wallSeconds,
                     double peakRssMb);

/// The column heads of the rows.
void PrintHeader(std::ostream& out);
/// One line per match: number, place, length, knock-outs, jumps, rockets fired and hits, coins.
void PrintRow(std::ostream& out, int matchNumber, const MatchRow& row);
/// The summary and the tuning figures, as text.
void PrintSummary(std::ostream& out, const std::vector<MatchRow>& rows, const RunSummary& summary);
/// {"matches": [...], "summary": {...}} with the keys scripts read.
nlohmann::ordered_json ToJson(const std::vector<MatchRow>& rows, const RunSummary& summary);

/// The process's peak resident memory so far, in megabytes (MiB).
double PeakRssMb();

}  // namespace Quorvane::Tools
