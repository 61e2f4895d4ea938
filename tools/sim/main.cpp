// quorvane-sim: plays whole sessions of the real game headless (menu, match, final screen, menu),
// on the real physics, with an autopilot in the player's seat, and prints one row per match and a
// summary. For the people who tune the game: with the same seed and options two runs print the
// same rows.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "game/configuration/GameConfig.h"
#include "tools/sim/lib/MatchReport.h"
#include "tools/sim/lib/SimRunner.h"

namespace {

/// Exit codes beyond 1 (a bad option or asset): the data folder cannot be written at the start;
/// a profile save failed during the run.
constexpr int ExitUnwritableFolder = 3;
constexpr int ExitSaveFailed = 4;

/// A new private folder under the system's temporary folder.
std::filesystem::path MakeTemporaryFolder() {
    // The six X characters must stay last in the name: mkdtemp replaces exactly those to make the
    // name unique.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-sim-XXXXXX").string();
    // mkdtemp creates the folder and writes the final name back into this buffer, so the string
    // must be writable and afterwards holds the real path that is returned. On failure the
    // exception ends in main's general handler, exit code 1.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + pattern);
    return pattern;
}

}  // namespace

// Parses the options, settles the folders and the seed, plays the matches, prints the results,
// then removes the temporary folder if one was made. Returns 0 on success, 1 for a general error,
// 3 or 4 as named above, or the code CLI11 picks when parsing stops early.
int main(int argc, char** argv) {
    Quorvane::Tools::SimOptions options;
    // Optional, so that an explicit seed of 0 is told apart from no seed at all.
    std::optional<std::uint64_t> seed;
    std::optional<int> bots;
    std::optional<int> field;
    std::string configFile = std::string(QUORVANE_ASSET_DIR) + "/game_config.json";
    std::optional<std::string> dataDir;
    bool json = false;
    std::optional<std::string> recordDir;

    CLI::App cli{"quorvane-sim: plays whole sessions of the real game headless, with an autopilot in the player's seat"};
    cli.set_version_flag("--version", std::string("quorvane-sim ") + QUORVANE_VERSION);
    // Bound straight to the field: without the option, the default of 10 in SimOptions stands. The
    // time limit below works the same way with its 300 seconds.
    cli.add_option("--matches", options.Matches, "Matches to play")->check(CLI::Range(1, 1000000));
    cli.add_option("--seed", seed, "Fix the random generator (default: drawn from entropy and printed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--bots", bots, "Bots in every match, instead of the asset's counts")->check(CLI::Range(1, 150));
    cli.add_option("--field", field, "Rows and tiles per row of the field, instead of the asset's")
        ->check(CLI::Range(1, Quorvane::Configuration::GameConfig::MaxFieldSize));
    // The check runs on a path given by the user, not on the default.
    cli.add_option("--config", configFile, "The tuning asset")->check(CLI::ExistingFile);
    cli.add_option("--data-dir", dataDir,
                   "Keep the simulated profile in this folder (default: a new temporary folder, removed "
                   "afterwards, so that a player's real profile is never touched)");
    cli.add_option("--time-limit", options.TimeLimitSeconds,
                   "Seconds after which an undecided match ends by the clock")
        ->check(CLI::Range(1.0, 86400.0));
    std::string player = "autopilot";
    cli.add_option("--player", player,
                   "Who plays: the autopilot (a decent player) or naive (steers at random, never jumps)")
        ->check(CLI::IsMember({"autopilot", "naive"}));
    cli.add_flag("--probe-servers", options.ProbeServers,
                 "Run the connectivity gate for real, against two probe servers on 127.0.0.1 that go down now "
                 "and then after a match (by a draw of the seed), so that plays meet the no-connection popup");
    cli.add_option("--probes-offline-first", options.ProbeFailuresFirst,
                   "With --probe-servers: the first N probe requests fail, so the game starts offline")
        ->check(CLI::Range(0, 1000000));
    cli.add_flag("--json", json, "Print one JSON object instead of the table");
    cli.add_option("--record", recordDir,
                   "Write a replay of every match into this folder (match-NNNN.qvreplay, by the profile's match "
                   "number); `quorvane --replay FILE` plays one again");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive here as ParseError; exit prints their text and
        // returns 0 for them, and a nonzero code for a real mistake.
        return cli.exit(e);
    }

    // Declared outside the try block so that both handlers and the normal end can remove the
    // folder. Empty means the user chose the folder, which must then be kept.
    std::optional<std::filesystem::path> temporary;
    std::int64_t failedSaves = 0;
    try {
        Engine::Log::SetLevel(Engine::LogLevel::Warning);
        options.Seed = seed ? *seed : Engine::Random::SeedFromEntropy();
        // IsMember has already limited the text to the two names, so anything other than naive is
        // the autopilot.
        options.Who = player == "naive" ? Quorvane::Tools::SimOptions::Player::Naive
                                        : Quorvane::Tools::SimOptions::Player::Autopilot;
        options.Bots = bots;
        options.FieldSize = field;
        options.ConfigFile = configFile;
        // A failure here goes to the general handler and returns 1, unlike the profile folder
        // below, which returns 3.
        if (recordDir) options.RecordDir = Engine::UserPaths::EnsureExists(*recordDir);
        if (dataDir) {
            // Handled apart from the outer handlers to name the folder and return its own code. No
            // temporary folder exists on this branch, so returning at once leaves nothing behind.
            try {
                options.DataDir = Engine::UserPaths::EnsureExists(*dataDir);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "quorvane-sim: cannot keep the profile in \"%s\": %s\n", dataDir->c_str(), e.what());
                return ExitUnwritableFolder;
            }
        } else {
            temporary = MakeTemporaryFolder();
            options.DataDir = *temporary;
        }
        // Everything the game writes stays in that folder.
        Engine::UserPaths::Configure(options.DataDir);

        // Printed before the run, so a seed drawn from entropy is known even if the run stops
        // early, and can be passed back with --seed to repeat it.
        if (!json) {
            std::cout << "seed " << options.Seed << ", " << options.Matches << " matches\n";
            Quorvane::Tools::PrintHeader(std::cout);
        }
        const auto result = Quorvane::Tools::RunSimulation(options, [&](int number, const Quorvane::Tools::MatchRow& row) {
            if (!json) {
                Quorvane::Tools::PrintRow(std::cout, number, row);
                // Shows each row as its match ends, even when the output is piped and would
                // otherwise be buffered.
                std::cout.flush();
            }
        });
        // The object is written only after the whole run, so a run that throws leaves no partial
        // JSON from here.
        if (json)
            std::cout << Quorvane::Tools::ToJson(result.Rows, result.Summary).dump(2) << '\n';
        else
            Quorvane::Tools::PrintSummary(std::cout, result.Rows, result.Summary);
        if (!json && options.ProbeServers)
            std::cout << "connectivity: " << result.ProbeRequests << " probe requests answered on 127.0.0.1, "
                      << result.GatedPlays << " plays held back by the gate\n";
        // Copied out because result ends with the try block, while the check comes after the
        // cleanup.
        failedSaves = result.FailedSaves;
    } catch (const Engine::PreferenceStoreError& e) {
        std::fprintf(stderr, "quorvane-sim: %s\n  (the profile needs a folder you can write; choose one with --data-dir)\n",
                     e.what());
        if (temporary) {
            // With an error code, remove_all reports a failed deletion instead of throwing, so the
            // exit code still tells of the original error.
            std::error_code ignored;
            std::filesystem::remove_all(*temporary, ignored);
        }
        return ExitUnwritableFolder;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane-sim: %s\n", e.what());
        if (temporary) {
            std::error_code ignored;
            std::filesystem::remove_all(*temporary, ignored);
        }
        return 1;
    }
    if (temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(*temporary, ignored);
    }
    // Checked last: the results are already printed, so a caller that gets code 4 still has the
    // complete output.
    if (failedSaves > 0) {
        // The table is right, but the profile on disk is behind it.
        std::fprintf(stderr, "quorvane-sim: %lld profile saves failed; the stored profile is behind this run\n",
                     static_cast<long long>(failedSaves));
        return ExitSaveFailed;
    }
    return 0;
}
