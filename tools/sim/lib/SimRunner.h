#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/lib/MatchReport.h"

namespace Engine {
class Application;
class PreferenceStore;
class Scene;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Model {
class Player;
}

namespace Quorvane::Core {
class Autopilot;
}

namespace Quorvane::Tools {

class SimSession;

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
    /// Profile saves that failed (a full disk, an I/O error): the run's last record is not kept.
    std::int64_t FailedSaves = 0;
};

/// The simulator's world: a fresh application on the virtual clock with the real content, the
/// tuning asset (with the options' overrides, read by the game's own loader), the profile in the
/// options' folder, the match camera, the simulator's session and the autopilot. Nothing runs
/// until `RunFrame`. Benchmarks step it frame by frame; `RunSimulation` plays it out.
/// Throws Configuration::ConfigError for a bad asset and std::runtime_error for a store that
/// cannot be opened.
class SimWorld {
public:
    /// `onSceneReady` (may be empty) runs on the empty scene before anything is built in it, so
    /// that a benchmark can put its probes first.
    explicit SimWorld(const SimOptions& options, const std::function<void(Engine::Scene&)>& onSceneReady = {});
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    void RunFrame();
    Engine::Application& App() { return *app; }
    SimSession& Session() { return *session; }
    Core::Autopilot& Pilot() { return *autopilot; }
    const Configuration::GameConfig& Config() const { return *config; }
    const Model::Player& Profile() const { return *player; }
    /// Physics steps during which the player's match ran.
    std::int64_t PlayingSteps() const;

private:
    class PlayingStepCounter;

    std::unique_ptr<Configuration::GameConfig> config;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::PreferenceStore> store;
    std::unique_ptr<Model::Player> player;
    SimSession* session = nullptr;
    Core::Autopilot* autopilot = nullptr;
    PlayingStepCounter* playingSteps = nullptr;
};

/// Plays `options.Matches` matches in a new `SimWorld` and measures them. `onMatch` (may be empty)
/// hears each row as soon as its match is played out.
SimResult RunSimulation(const SimOptions& options, const std::function<void(int, const MatchRow&)>& onMatch = {});

}  // namespace Quorvane::Tools
