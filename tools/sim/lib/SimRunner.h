#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Event.h"
#include "engine/math/RandomGenerator.h"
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
class Meta;
}  // namespace Quorvane::Core
namespace Quorvane::Replay {
class MatchRecorder;
}

namespace Quorvane::Tools {

class JoystickFinger;
class NaivePlayer;
class SessionRecorder;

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
    /// Who plays: the autopilot (a decent player), or a naive one who steers at random and never
    /// jumps.
    enum class Player { Autopilot, Naive };
    Player Who = Player::Autopilot;
    /// The connectivity gate runs for real against two probe servers on 127.0.0.1 (otherwise there
    /// is no gate, as in a deployment without probes).
    bool ProbeServers = false;
    /// The probe servers answer the first this many requests with 503: the device starts
    /// offline, and play waits behind the no-connection popup until a reconnection succeeds.
    int ProbeFailuresFirst = 0;
    /// Write a replay of every match into this folder (which must exist).
    std::optional<std::filesystem::path> RecordDir;
};

struct SimResult {
    std::vector<MatchRow> Rows;
    RunSummary Summary;
    /// Physics steps during which the player's match ran, and the autopilot's calls in them.
    std::int64_t PlayingSteps = 0;
    std::int64_t SteeringCalls = 0;
    std::int64_t Taps = 0;
    /// Plays refused by the connectivity gate, and the requests the probe servers answered.
    int GatedPlays = 0;
    int ProbeRequests = 0;
    /// Taps the player's finger made on the joystick.
    int FingerTaps = 0;
    /// Profile saves that failed (a full disk, an I/O error): the run's last record is not kept.
    std::int64_t FailedSaves = 0;
};

/// The simulator's world: a fresh application on the virtual clock with the real content, the
/// tuning asset (with the options' overrides, read by the game's own loader), the deployment
/// settings beside it, the profile store in the options' folder, the game's main scene with its
/// session controller and its real screens, the simulator's player of the flow
/// (`SessionRecorder`, tapping the screens' buttons) and the player in the driver's seat, whose
/// finger is on the game screen's joystick (`JoystickFinger`). The process-wide services (ads, analytics, connectivity) start afresh.
/// Nothing runs until `RunFrame`. Benchmarks step it frame by frame; `RunSimulation` plays it
/// out. Throws Configuration::ConfigError for a bad asset and std::runtime_error for a store that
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
    SessionRecorder& Session() { return *recorder; }
    Core::Meta& Meta() { return *meta; }
    /// The autopilot (present but idle when the naive player drives).
    Core::Autopilot& Pilot() { return *autopilot; }
    NaivePlayer* Naive() { return naive; }
    JoystickFinger& Finger() { return *finger; }
    const Configuration::GameConfig& Config() const { return *config; }
    const Model::Player& Profile() const;
    /// Physics steps during which the player's match ran.
    std::int64_t PlayingSteps() const;
    /// Requests the loopback probe servers answered (0 without them).
    int ProbeRequests() const;
    /// The replays' recorder with `RecordDir`, once the match controller is up; nullptr before
    /// or without.
    const Replay::MatchRecorder* Replays() const { return replays.get(); }

private:
    class PlayingStepCounter;

    std::unique_ptr<Configuration::GameConfig> config;
    std::unique_ptr<Engine::Application> app;
    class ProbeServers;
    class DriverHookup;
    class BotDriverClock;

    std::unique_ptr<ProbeServers> probes;
    /// As a match starts, now and then, the probes fail a run of requests: an outage the next play meets.
    Engine::RandomGenerator outages;
    Engine::Subscription outageSubscription;
    std::unique_ptr<Engine::PreferenceStore> store;
    Core::Meta* meta = nullptr;
    SessionRecorder* recorder = nullptr;
    Core::Autopilot* autopilot = nullptr;
    NaivePlayer* naive = nullptr;
    JoystickFinger* finger = nullptr;
    PlayingStepCounter* playingSteps = nullptr;
    std::unique_ptr<Replay::MatchRecorder> replays;
    Engine::Subscription replayReady;
};

/// Plays `options.Matches` matches in a new `SimWorld` and measures them. `onMatch` (may be empty)
/// hears each row as soon as its match is played out.
SimResult RunSimulation(const SimOptions& options, const std::function<void(int, const MatchRow&)>& onMatch = {});

}  // namespace Quorvane::Tools
