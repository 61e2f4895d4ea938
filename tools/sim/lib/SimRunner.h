#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/lib/MatchReport.h"

namespace Quorvane::Tools {

/// What one run of the simulator plays.
struct SimOptions {
    int Matches = 10;
    std::uint64_t Seed = 1;
    /// Override the asset's bot counts and field size.
    std::optional<int> Bots;
    std::optional<int> FieldSize;
    /// The tuning asset.
    std::filesystem::path ConfigFile;
    /// Where the profile is kept; must exist. The runner never chooses one itself.
    std::filesystem::path DataDir;
    double TimeLimitSeconds = 300.0;
};

struct SimResult {
    std::vector<MatchRow> Rows;
    RunSummary Summary;
    /// Physics steps during which the player's match ran, and the autopilot's calls in them.
    std::int64_t PlayingSteps = 0;
    std::int64_t SteeringCalls = 0;
    std::int64_t Taps = 0;
};

/// Plays `options.Matches` matches of the real game on the real physics in a fresh application
/// on the virtual clock, with the autopilot in the player's seat and the simulator's session, and
/// measures them. `onMatch` (may be empty) hears each row as soon as its match is played out.
/// Throws Configuration::ConfigError for a bad asset and std::runtime_error for a store that
/// cannot be opened.
SimResult RunSimulation(const SimOptions& options, const std::function<void(int, const MatchRow&)>& onMatch = {});

}  // namespace Quorvane::Tools
