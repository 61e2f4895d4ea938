/*
 * Plays whole simulated sessions through RunSimulation and judges them from two sides: the rows
 * and counters of the SimResult, and the profile read back from the preference store in the run's
 * data folder. The fixture gives a test its own random base folder and hands out options pointing
 * at subfolders of it; the base is removed with the fixture. Prizes and the thresholds for ads and
 * prompts are read from the same game_config.json the run used, while the opening balance of 100
 * is written into the tests. The MatchReportTest cases need no simulation and feed hand-made
 * numbers to the statistics and the JSON writer.
 */
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/core/Player.h"
#include "tools/sim/lib/MatchReport.h"
#include "tools/sim/lib/SimRunner.h"

namespace Quorvane::Tools {
namespace {

// An unset or empty variable falls back to this source path: tests/tools/SimTest.cpp loses its
// file name, then tools, then tests. If the compiler was given a relative path, the result is
// relative too and depends on the working directory.
std::filesystem::path RepositoryRoot() {
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    if (root && *root) return root;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

class SimTest : public ::testing::Test {
protected:
    // Only picks the name, random so that test processes running side by side do not share
    // profiles. The folder itself appears when Options creates a subfolder.
    SimTest() {
        std::random_device entropy;
        base = std::filesystem::temp_directory_path() / ("quorvane-sim-test-" + std::to_string(entropy()));
    }
    // The error_code overload matters here: an exception leaving a destructor would end the whole
    // test program.
    ~SimTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    // Runs within one test need different folder names, or the later one would share the earlier
    // one's stored profile.
    SimOptions Options(const std::string& folder, int matches, std::uint64_t seed) {
        SimOptions options;
        options.Matches = matches;
        options.Seed = seed;
        options.ConfigFile = RepositoryRoot() / "assets" / "game_config.json";
        options.DataDir = base / folder;
        std::filesystem::create_directories(options.DataDir);
        return options;
    }
    std::filesystem::path base;
};

// Lengths are compared with ==, without a tolerance, because a repeated seed has to reproduce the
// match exactly. Session fields such as Level, Balance and Offer take no part.
bool SameRow(const MatchRow& a, const MatchRow& b) {
    return a.Place == b.Place && a.LengthSeconds == b.LengthSeconds && a.Knockouts == b.Knockouts &&
           a.Jumps == b.Jumps && a.RocketsFired == b.RocketsFired && a.RocketHits == b.RocketHits && a.Coins == b.Coins;
}

TEST_F(SimTest, TheSameSeedPlaysTheSameMatches) {
    const SimResult first = RunSimulation(Options("a", 4, 21));
    const SimResult second = RunSimulation(Options("b", 4, 21));
    // ASSERT rather than EXPECT: the loop indexes second.Rows by the size of first.Rows, so a
    // short run has to stop the test here.
    ASSERT_EQ(first.Rows.size(), 4u);
    ASSERT_EQ(second.Rows.size(), 4u);
    for (std::size_t i = 0; i < first.Rows.size(); ++i) EXPECT_TRUE(SameRow(first.Rows[i], second.Rows[i])) << "match " << i + 1;
}

TEST_F(SimTest, TheSessionPaysCountsAndSavesAsTheGameDoes) {
    const SimOptions options = Options("profile", 5, 3);
    const SimResult result = RunSimulation(options);
    ASSERT_EQ(result.Rows.size(), 5u);

    // The profile as the next launch would find it.
    const auto config = Configuration::GameConfigLoader::Parse(
                            Configuration::AssetValue::ReadFile(options.ConfigFile))
                            .Config;
    // Opened after RunSimulation has returned, so it reads what the session left on disk and not
    // the player the run held in memory.
    Engine::PreferenceStore store(options.DataDir / Engine::PreferenceStore::DefaultFileName);
    const auto player = Model::Player::Load(config, store);
    int coins = 0, wins = 0;
    for (const MatchRow& row : result.Rows) {
        coins += row.Coins;
        wins += row.Place == 1 ? 1 : 0;
        EXPECT_EQ(row.Coins, config.GetMoneyPrize(row.Place));
        EXPECT_GT(row.LengthSeconds, 0.0);
    }
    EXPECT_EQ(player->MatchesCount, 5);
    // The level moves on by one per match, won or lost: match 1 plays level 1, so five matches
    // leave the profile at 6.
    EXPECT_EQ(player->CurrentLevel, 6);
    EXPECT_EQ(player->WinCount, wins);
    EXPECT_EQ(player->LooseCount, 5 - wins);
    // A new profile opens with 100, so prizes adding up to 150, for instance, must leave 250.
    EXPECT_EQ(player->SoftMoney(), 100 + coins);
}

TEST_F(SimTest, TheAutopilotSteersOncePerPhysicsStepOfTheMatch) {
    const SimResult result = RunSimulation(Options("steps", 3, 8));
    // Keeps the equality below from passing on a run that never played, where both counters would
    // be 0.
    EXPECT_GT(result.PlayingSteps, 100);
    EXPECT_EQ(result.SteeringCalls, result.PlayingSteps);
    int jumps = 0;
    for (const MatchRow& row : result.Rows) jumps += row.Jumps;
    EXPECT_LE(jumps, result.Taps) << "every jump of the player's car came from a tap";
}

TEST_F(SimTest, WholeSessionsShowTheAdsAndThePromptWhenTheRulesSay) {
    const SimOptions options = Options("session", 6, 5);
    const SimResult result = RunSimulation(options);
    ASSERT_EQ(result.Rows.size(), 6u);
    const auto config = Configuration::GameConfigLoader::Parse(Configuration::AssetValue::ReadFile(options.ConfigFile))
                            .Config;
    int balance = 100;
    for (std::size_t i = 0; i < result.Rows.size(); ++i) {
        const MatchRow& row = result.Rows[i];
        const int match = static_cast<int>(i) + 1;
        SCOPED_TRACE(match);
        balance += row.Coins;
        EXPECT_EQ(row.Level, match);
        EXPECT_EQ(row.Balance, balance);
        // The two kinds of ad start one match apart. With a threshold of 3, banners are expected
        // from match 4 on, while interstitials are ruled out for matches 1 and 2 and required
        // after match 3. A match that makes the rating prompt due shows no interstitial.
        EXPECT_EQ(row.BannerShown, match > config.CanShowAdAfterGames());
        EXPECT_EQ(row.RatingPromptDue, match == config.MatchesToFirstShowRateUs());
        if (row.RatingPromptDue || match < config.CanShowAdAfterGames()) {
            EXPECT_FALSE(row.InterstitialShown);
        }
        EXPECT_GT(row.PlayerSeconds, 0.0);
        // The player may last the whole match, so equality is allowed, with a little room for
        // floating-point rounding.
        EXPECT_LE(row.PlayerSeconds, row.LengthSeconds + 1e-9);
    }
    // Rows count from 0 and matches from 1, hence the minus one. The configured threshold has to
    // lie between 1 and 6 for this index to exist.
    EXPECT_TRUE(result.Rows[static_cast<std::size_t>(config.CanShowAdAfterGames()) - 1].InterstitialShown)
        << "the first interstitial follows match canShowAdAfterGames";

    // The real popups on the way: the gloves offered before match 2, the rocket before match
    // rocketBonusStartWithMatch, each taken or declined; the rating prompt answered in the menu
    // after the match that made it due.
    for (std::size_t i = 0; i < result.Rows.size(); ++i) {
        const int match = static_cast<int>(i) + 1;
        SCOPED_TRACE(match);
        // Match 2 is tested first, so the gloves would be expected even if the rocket were
        // configured for the same match.
        const char* offer = match == 2 ? "gloves" : match == config.RocketBonusStartWithMatch() ? "rocket" : "";
        EXPECT_EQ(result.Rows[i].Offer, offer);
        // A negative answer means the prompt was not answered. The answer is given in the menu
        // after the match that made it due, so it is recorded in the row of the next match.
        EXPECT_EQ(result.Rows[i].RatingAnswer >= 0, match == config.MatchesToFirstShowRateUs() + 1);
    }
    Engine::PreferenceStore store(options.DataDir / Engine::PreferenceStore::DefaultFileName);
    const auto stored = Model::Player::Load(config, store);
    EXPECT_EQ(stored->GlovesCount, result.Rows[1].OfferTaken ? 1 : 0);
    // Row 4 is match 5, which carries the answer when MatchesToFirstShowRateUs is 4; with another
    // value in the config this index has to move along. An answer above 0 sets the flag, 0 is a
    // refusal.
    EXPECT_EQ(stored->IsRateUsCompleted, result.Rows[4].RatingAnswer > 0);
}

TEST_F(SimTest, TheGateRunsForRealAgainstLoopbackProbes) {
    struct Row {
        const char* name;
        int failuresFirst;
        bool held;
    };
    // The case name doubles as the data folder, so the second case starts from its own new
    // profile.
    for (const Row row : {Row{"Online", 0, false}, Row{"OfflineAtLaunch", 3, true}}) {
        SCOPED_TRACE(row.name);
        SimOptions options = Options(row.name, 2, 4);
        options.ProbeServers = true;
        options.ProbeFailuresFirst = row.failuresFirst;
        const SimResult result = RunSimulation(options);
        // Two matches and no more: a reconnection ran the held play once.
        ASSERT_EQ(result.Rows.size(), 2u);
        EXPECT_EQ(result.Rows[1].Level, 2);
        EXPECT_GE(result.ProbeRequests, 2) << "the check asks the loopback probes";
        if (row.held) {
            EXPECT_GE(result.GatedPlays, 1) << "offline, play opened the no-connection popup";
        }
        const auto config =
            Configuration::GameConfigLoader::Parse(Configuration::AssetValue::ReadFile(options.ConfigFile)).Config;
        Engine::PreferenceStore store(options.DataDir / Engine::PreferenceStore::DefaultFileName);
        // The stored count shows the same as the rows: a play that was held and then resumed
        // counts once.
        EXPECT_EQ(Model::Player::Load(config, store)->MatchesCount, 2);
    }
}

TEST_F(SimTest, TheAutopilotJumpsThroughTapsOnTheRealJoystick) {
    const SimResult result = RunSimulation(Options("finger", 3, 6));
    int jumps = 0;
    for (const MatchRow& row : result.Rows) jumps += row.Jumps;
    // Without this, a run with no jumps at all would satisfy both bounds below.
    EXPECT_GT(jumps, 0);
    EXPECT_LE(jumps, result.FingerTaps) << "every jump came from a tap of the finger";
    EXPECT_LE(result.FingerTaps, result.Taps) << "the finger taps only when the autopilot asks";
}

TEST_F(SimTest, TheNaivePlayerSteersEveryStepAndNeverJumps) {
    SimOptions options = Options("naive", 3, 2);
    options.Who = SimOptions::Player::Naive;
    const SimResult result = RunSimulation(options);
    ASSERT_EQ(result.Rows.size(), 3u);
    // Steering is counted for this player as well, so a missing jump cannot be put down to steps
    // it did not steer.
    EXPECT_EQ(result.SteeringCalls, result.PlayingSteps);
    for (const MatchRow& row : result.Rows) EXPECT_EQ(row.Jumps, 0);
}

TEST(MatchReportTest, MedianAndNinetiethPercentile) {
    struct Case {
        std::vector<double> values;
        double median;
        double p90;
    };
    // An empty list gives 0. For an even count the median is the mean of the middle two: 1, 2, 3,
    // 4 gives 2.5, whatever the input order. The percentile picks an existing value by rank,
    // rounded up: 90% of 10 is rank 9, so 90, and 90% of 11 is 9.9, so rank 10 and 100.
    const std::vector<Case> cases = {
        {{}, 0.0, 0.0},
        {{5.0}, 5.0, 5.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.5, 4.0},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 55.0, 90.0},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 60.0, 100.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Median(c.values), c.median);
        EXPECT_DOUBLE_EQ(Percentile(c.values, 90.0), c.p90);
    }
}

TEST(MatchReportTest, JsonCarriesTheKeysScriptsRead) {
    MatchRow row;
    row.Place = 2;
    row.LengthSeconds = 61.23456;
    row.Knockouts = 1;
    row.Jumps = 7;
    row.RocketsFired = 3;
    row.RocketHits = 1;
    row.Coins = 30;
    const std::vector<MatchRow> rows{row, row};
    const auto json = ToJson(rows, Summarize(rows, 130.0, 0.5, 21.0));
    ASSERT_EQ(json["matches"].size(), 2u);
    std::vector<std::string> keys;
    // Collected into a vector, so the comparison below covers the order of the keys as well as
    // their names.
    for (const auto& [key, value] : json["matches"][0].items()) keys.push_back(key);
    // Today's keys first and in their order, then what the session did around the match.
    EXPECT_EQ(keys, (std::vector<std::string>{"place", "length_s", "knockouts", "jumps", "rockets_fired",
                                              "rocket_hits", "coins", "player_s", "level", "balance",
                                              "interstitial_shown", "banner_shown", "rating_prompt_due", "offer",
                                              "offer_taken", "rating_answer"}));
    // Seconds are rounded to three decimals on the way out: 61.23456 becomes 61.235.
    EXPECT_DOUBLE_EQ(json["matches"][0]["length_s"].get<double>(), 61.235);
    keys.clear();
    for (const auto& [key, value] : json["summary"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"matches", "median_length_s", "p90_length_s", "places", "simulated_s",
                                              "wall_s", "speed", "peak_rss_mb", "interstitials", "banners",
                                              "rating_prompts_due", "offers_taken", "offers_declined", "ratings",
                                              "ratings_declined"}));
    // Places are keyed by the place as text and hold a count: both rows finished second.
    EXPECT_EQ(json["summary"]["places"]["2"].get<int>(), 2);
    // Simulated seconds over wall seconds: 130 / 0.5.
    EXPECT_DOUBLE_EQ(json["summary"]["speed"].get<double>(), 260.0);
}

}  // namespace
}  // namespace Quorvane::Tools
