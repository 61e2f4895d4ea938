/*
 * Boils the rows of simulated matches down to a summary and writes both out, as a text table with
 * closing totals or as JSON. Summarize goes first: PrintSummary and ToJson take its result
 * together with the same rows, and PrintSummary adds up falls, rockets and knock-outs from the
 * rows itself. Summarize measures nothing; times and peak memory are passed in. No state is kept
 * between calls, and an empty run gives zeros instead of divisions by zero.
 */
#include "tools/sim/lib/MatchReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <fmt/ostream.h>

namespace Quorvane::Tools {

namespace {

/// Rounded for output, so that the printed figures do not carry float noise.
double Rounded(double value, int decimals) {
    // Shifts the wanted decimals in front of the point, rounds and shifts back: 12.34567 with 3
    // decimals becomes 12346 and then 12.346. Halves go away from zero.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// A percentage, with 0 for an empty whole. Starting from 100.0 keeps the sum in floating point: 1
// of 3 gives 33.3, where whole numbers would give 0.
double Share(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

// Takes a copy, so sorting leaves the caller's order alone. An odd count gives the middle value,
// an even one the mean of the two middle ones: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The nearest-rank method: the result is one of the values and not a point between two. For 12
// values and p 90 the rank is 10.8 rounded up to 11, the second largest.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // Ranks count from 1. The clamp turns the rank 0 that p 0 yields into the first value, and
    // keeps a p above 100 at the last.
    const std::size_t index = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size())));
    return values[index - 1];
}

RunSummary Summarize(const std::vector<MatchRow>& rows, double simulatedSeconds, double wallSeconds,
                     double peakRssMb) {
    RunSummary summary;
    summary.Matches = static_cast<int>(rows.size());
    std::vector<double> lengths;
    lengths.reserve(rows.size());
    for (const MatchRow& row : rows) {
        lengths.push_back(row.LengthSeconds);
        // A place not seen before starts at zero, so places nobody finished in have no entry.
        ++summary.Places[row.Place];
        summary.Interstitials += row.InterstitialShown ? 1 : 0;
        summary.Banners += row.BannerShown ? 1 : 0;
        summary.RatingPromptsDue += row.RatingPromptDue ? 1 : 0;
        // An empty offer means that none was made, and neither counter moves. Otherwise the
        // conditional picks the counter that is raised.
        if (!row.Offer.empty()) ++(row.OfferTaken ? summary.OffersTaken : summary.OffersDeclined);
        // Negative stands for no answer, zero for a prompt that was closed and a positive number
        // for a rating given.
        if (row.RatingAnswer >= 0) ++(row.RatingAnswer > 0 ? summary.Ratings : summary.RatingsDeclined);
    }
    summary.MedianLengthSeconds = Median(lengths);
    summary.P90LengthSeconds = Percentile(lengths, 90.0);
    summary.SimulatedSeconds = simulatedSeconds;
    summary.WallSeconds = wallSeconds;
    // Simulated seconds per real second: 600 played in 2 gives 300.
    summary.Speed = wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0;
    summary.PeakRssMb = peakRssMb;
    return summary;
}

// The column widths are repeated in PrintRow and have to be changed in both.
void PrintHeader(std::ostream& out) {
    fmt::print(out, "{:>5} {:>5} {:>8} {:>9} {:>5} {:>7} {:>4} {:>5} {:>5} {:>7} {:>3}\n", "match", "place", "length_s",
               "knockouts", "jumps", "rockets", "hits", "coins", "level", "balance", "ads");
}

void PrintRow(std::ostream& out, int matchNumber, const MatchRow& row) {
    // The session's doings: I an interstitial, B the banner, R the rating prompt due.
    std::string ads;
    // At most three letters, which fits the column; a match without any prints a dash, so each row
    // keeps eleven fields.
    if (row.InterstitialShown) ads += 'I';
    if (row.BannerShown) ads += 'B';
    if (row.RatingPromptDue) ads += 'R';
    fmt::print(out, "{:>5} {:>5} {:>8.2f} {:>9} {:>5} {:>7} {:>4} {:>5} {:>5} {:>7} {:>3}\n", matchNumber, row.Place,
               row.LengthSeconds, row.Knockouts, row.Jumps, row.RocketsFired, row.RocketHits, row.Coins, row.Level,
               row.Balance, ads.empty() ? "-" : ads);
}

void PrintSummary(std::ostream& out, const std::vector<MatchRow>& rows, const RunSummary& summary) {
    fmt::print(out, "\nmatches: {}\n", summary.Matches);
    fmt::print(out, "match length: median {:.2f} s, 90th percentile {:.2f} s\n", summary.MedianLengthSeconds,
               summary.P90LengthSeconds);
    // The separator goes in front of each entry but the first, as in "1: 6 (60.0 %), 2: 4 (40.0
    // %)".
    std::string places;
    for (const auto& [place, count] : summary.Places)
        places += fmt::format("{}{}: {} ({:.1f} %)", places.empty() ? "" : ", ", place, count,
                              Share(count, summary.Matches));
    fmt::print(out, "player's places: {}\n", places);

    int fallen = 0, byClock = 0, botFalls = 0, botKnockouts = 0, fired = 0, hits = 0, knockouts = 0;
    for (const MatchRow& row : rows) {
        fallen += row.CarsFallen;
        byClock += row.CarsByClock;
        botFalls += row.BotFalls;
        botKnockouts += row.BotFallsAfterBotHit;
        fired += row.RocketsFired;
        hits += row.RocketHits;
        knockouts += row.Knockouts;
    }
    // The whole is the cars that went out either way: 30 falls and 10 by the clock make 75.0 %.
    fmt::print(out, "cars out: {} by falls, {} by the time limit ({:.1f} % by falls)\n", fallen, byClock,
               Share(fallen, fallen + byClock));
    fmt::print(out, "bot falls: {}, of them {} soon after another bot's hit ({:.1f} %); player's knock-outs: {}\n",
               botFalls, botKnockouts, Share(botKnockouts, botFalls), knockouts);
    fmt::print(out, "rockets: {} fired, {} hit ({:.1f} %)\n", fired, hits, Share(hits, fired));
    fmt::print(out, "session: {} interstitials and {} banners shown after matches, the rating prompt due {} times\n",
               summary.Interstitials, summary.Banners, summary.RatingPromptsDue);
    fmt::print(out, "popups: {} booster offers taken, {} declined; {} ratings given, {} prompts closed\n",
               summary.OffersTaken, summary.OffersDeclined, summary.Ratings, summary.RatingsDeclined);
    // The last row holds the state at the end, so the rows must be in playing order. The level is
    // printed one higher than stored, while PrintRow and ToJson give the stored number.
    if (!rows.empty())
        fmt::print(out, "profile at the end: level {}, {} coins\n", rows.back().Level + 1, rows.back().Balance);
    fmt::print(out, "simulated: {:.1f} s in {:.2f} s of wall time ({:.0f} x real time)\n", summary.SimulatedSeconds,
               summary.WallSeconds, summary.Speed);
    fmt::print(out, "peak memory: {:.1f} MB\n", summary.PeakRssMb);
}

// The ordered type keeps keys in the order they are added, so the output of two runs can be
// compared line by line.
nlohmann::ordered_json ToJson(const std::vector<MatchRow>& rows, const RunSummary& summary) {
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    for (const MatchRow& row : rows) {
        matches.push_back({{"place", row.Place},
                           {"length_s", Rounded(row.LengthSeconds, 3)},
                           {"knockouts", row.Knockouts},
                           {"jumps", row.Jumps},
                           {"rockets_fired", row.RocketsFired},
                           {"rocket_hits", row.RocketHits},
                           {"coins", row.Coins},
                           {"player_s", Rounded(row.PlayerSeconds, 3)},
                           {"level", row.Level},
                           {"balance", row.Balance},
                           {"interstitial_shown", row.InterstitialShown},
                           {"banner_shown", row.BannerShown},
                           {"rating_prompt_due", row.RatingPromptDue},
                           {"offer", row.Offer},
                           {"offer_taken", row.OfferTaken},
                           {"rating_answer", row.RatingAnswer}});
    }
    // Made an object explicitly, so that a run without matches gives {} and not null. Keys in JSON
    // are text, hence to_string.
    nlohmann::ordered_json places = nlohmann::ordered_json::object();
    for (const auto& [place, count] : summary.Places) places[std::to_string(place)] = count;
    nlohmann::ordered_json out;
    out["matches"] = std::move(matches);
    // Times keep three decimals, speed and memory one. `places` is moved from here and is empty of
    // use afterwards.
    out["summary"] = {{"matches", summary.Matches},
                      {"median_length_s", Rounded(summary.MedianLengthSeconds, 3)},
                      {"p90_length_s", Rounded(summary.P90LengthSeconds, 3)},
                      {"places", std::move(places)},
                      {"simulated_s", Rounded(summary.SimulatedSeconds, 3)},
                      {"wall_s", Rounded(summary.WallSeconds, 3)},
                      {"speed", Rounded(summary.Speed, 1)},
                      {"peak_rss_mb", Rounded(summary.PeakRssMb, 1)},
                      {"interstitials", summary.Interstitials},
                      {"banners", summary.Banners},
                      {"rating_prompts_due", summary.RatingPromptsDue},
                      {"offers_taken", summary.OffersTaken},
                      {"offers_declined", summary.OffersDeclined},
                      {"ratings", summary.Ratings},
                      {"ratings_declined", summary.RatingsDeclined}};
    return out;
}

// The highest memory use of the process so far, not the present one, so it covers what ran before
// the matches too. A failed call gives 0; 204800 from the system gives 200.
double PeakRssMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    // Linux reports kibibytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace Quorvane::Tools
