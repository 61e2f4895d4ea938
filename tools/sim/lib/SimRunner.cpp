#include "tools/sim/lib/SimRunner.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/Advertisement.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/CloudAnalyticsWrapper.h"
#include "game/configuration/DeploymentSettings.h"
#include "game/configuration/GameConfig.h"
#include "game/content/Content.h"
#include "game/content/MainScene.h"
#include "game/core/Autopilot.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/Pinger.h"
#include "game/core/Player.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/sdk/CloudAnalyticsSdk.h"
#include "game/sdk/SocialSdk.h"
#include "game/content/ScreenTemplates.h"
#include "game/ui/ControllerSessionScreens.h"
#include "tools/sim/lib/JoystickFinger.h"
#include "game/replay/MatchRecorder.h"
#include "game/replay/ReplayWorld.h"
#include "tools/sim/lib/NaivePlayer.h"
#include "tools/sim/lib/SessionRecorder.h"

namespace Quorvane::Tools {

namespace {

/// The command line's overrides of the asset, as a JSON object.
std::string Overrides(const SimOptions& options) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (options.Bots) {
        json["botsCount"] = *options.Bots;
        json["botsCountAfterIncrease"] = *options.Bots;
    }
    if (options.FieldSize) json["fieldSize"] = *options.FieldSize;
    return json.dump();
}

/// The process-wide services as at launch: every run of the simulator is a fresh launch.
void StartServicesAfresh(const SimOptions& options) {
    AdsSystems::Advertisement::Reset();
    AnalyticsSystems::CloudAnalyticsWrapper::Reset();
    AnalyticsSystems::Analytics::SetEnabled(true);
    Core::Pinger::Reset();
    Sdk::AdMediationSdk::Instance().Reset();
    Sdk::AnalyticsSdk::Instance().Reset();
    Sdk::CloudAnalyticsSdk::Instance().Reset();
    Sdk::SocialSdk::Instance().Reset();
    // The deployment beside the tuning asset, when there is one.
    const auto settingsFile = options.ConfigFile.parent_path() / Configuration::DeploymentSettings::FileName;
    std::error_code error;
    if (std::filesystem::exists(settingsFile, error)) {
        const auto settings = Configuration::DeploymentSettings::LoadFile(settingsFile);
        AdsSystems::Advertisement::Configure(settings);
        AnalyticsSystems::CloudAnalyticsWrapper::Configure(settings);
    }
    Core::Pinger::DisableGate();
}

}  // namespace

/// Two connectivity probes on loopback, answering 200 (after the first `failFirst` requests,
/// which get 503, and but for the outages asked for with FailNext).
class SimWorld::ProbeServers {
public:
    explicit ProbeServers(int failFirst) {
        for (Probe& probe : probes) {
            // One request per connection: a kept-alive connection would hold the server's stop.
            probe.server.set_keep_alive_max_count(1);
            failUntil = failFirst;
            probe.server.Get("/", [this](const httplib::Request&, httplib::Response& response) {
                const int number = ++requests;
                response.status = number <= failUntil.load() ? 503 : 200;
                response.set_content("ok", "text/plain");
            });
            probe.port = probe.server.bind_to_any_port("127.0.0.1");
            if (probe.port <= 0) throw std::runtime_error("cannot open a probe server on 127.0.0.1");
            // Bound already: requests wait in the backlog until the listener runs.
            probe.thread = std::thread([&server = probe.server] { server.listen_after_bind(); });
        }
    }
    ~ProbeServers() {
        for (Probe& probe : probes) {
            probe.server.stop();
            if (probe.thread.joinable()) probe.thread.join();
        }
    }
    std::array<std::string, 2> Addresses() const {
        return {"http://127.0.0.1:" + std::to_string(probes[0].port) + "/",
                "http://127.0.0.1:" + std::to_string(probes[1].port) + "/"};
    }

    /// Requests answered so far, by both.
    int Requests() const { return requests.load(); }
    /// An outage: the next `count` requests fail.
    void FailNext(int count) { failUntil = requests.load() + count; }

private:
    std::atomic<int> requests{0};
    /// Requests up to this number fail.
    std::atomic<int> failUntil{0};
    struct Probe {
        httplib::Server server;
        int port = 0;
        std::thread thread;
    };
    std::array<Probe, 2> probes;
};

/// Counts the physics steps in which the player's match runs.
class SimWorld::PlayingStepCounter : public Engine::Component {
public:
    const Core::Game* game = nullptr;
    std::int64_t steps = 0;
    void FixedUpdate() override {
        if (game && game->IsPlaying()) ++steps;
    }
};

/// Gives the driver the match controller once the session has made it.
class SimWorld::DriverHookup : public Engine::Component {
public:
    SimWorld* world = nullptr;
    void Update() override {
        if (!world->meta->IsSetUp()) return;
        Core::Game& game = world->meta->Game();
        if (world->naive)
            world->naive->Setup(game, *world->finger);
        else
            world->autopilot->Setup(game, *world->config);
        world->autopilot->SetHands(world->finger);
        world->playingSteps->game = &game;
        SetEnabled(false);
    }
};

/// Stamps the wall clock right before (`after` false) and right after the session's physics step.
class SimWorld::BotDriverClock : public Engine::Component {
public:
    SessionRecorder* recorder = nullptr;
    bool after = false;
    static inline std::chrono::steady_clock::time_point start;
    void FixedUpdate() override {
        if (!recorder || !recorder->MeasureBotDrivers()) return;
        if (!after) {
            start = std::chrono::steady_clock::now();
            return;
        }
        recorder->AddBotDriverSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
};

SimWorld::SimWorld(const SimOptions& options, const std::function<void(Engine::Scene&)>& onSceneReady) {
    Content::RegisterAll();
    // The asset with the command line's overrides, read and checked by the game's own loader, the
    // way a replay of the simulator's matches reads it again.
    const std::string overrides = Overrides(options);
    config = std::make_unique<Configuration::GameConfig>(Replay::LoadConfig(options.ConfigFile, overrides));
    StartServicesAfresh(options);
    if (options.ProbeServers) {
        probes = std::make_unique<ProbeServers>(options.ProbeFailuresFirst);
        Core::Pinger::SetEchoServers(probes->Addresses());
    }

    app = std::make_unique<Engine::Application>();  // a virtual clock: 60 frames per second of game time
    Engine::Random::Seed(options.Seed);
    store = std::make_unique<Engine::PreferenceStore>(options.DataDir / Engine::PreferenceStore::DefaultFileName);

    Engine::Scene& scene = app->GetScene();
    if (onSceneReady) onSceneReady(scene);
    // The physics world now, right after the caller's probes: the session makes the field (and
    // would make the world) only on its first frame, after whatever the caller adds next.
    scene.System<Engine::PhysicsWorld>();
    BotDriverClock* before = nullptr;
    Content::MainSceneSettings settings;
    settings.Config = config.get();
    settings.Store = store.get();
    settings.MakeScreens = [] { return std::make_unique<UI::ControllerSessionScreens>(); };
    settings.BeforeSession = [&before](Engine::Scene& s) {
        before = &s.CreateObject("Bot driver clock").AddComponent<BotDriverClock>();
    };
    // The screens first: the session shows the menu before its first frame. Nothing draws them
    // here: they are laid out when the simulator's player looks for a button.
    Content::BuildScreenRoot(scene);
    scene.System<Engine::UiSystem>().SetDrawing(false);
    Content::BuildMainScene(scene, settings);
    meta = Content::FindMeta(scene);
    if (options.RecordDir) {
        const std::filesystem::path folder = *options.RecordDir;
        replayReady = meta->MatchControllerReady.SubscribeScoped([this, folder, overrides](Core::Game& game) {
            replays = std::make_unique<Replay::MatchRecorder>(*config, meta->Profile(), overrides, folder);
            replays->Attach(game);
            // Each match goes to its file as the player leaves it; the recorder keeps only the
            // stretch under way.
            replays->Recorded.Subscribe([folder](const Replay::MatchRecorder::Recording& replay) {
                replay.Save(folder / fmt::format("match-{:04}{}", replay.Match.MatchesCount + 1,
                                                 Replay::ReplayFile::Extension));
            });
        });
    }
    // Right after the session's object, so that it stamps the end of the session's step.
    auto& after = scene.CreateObject("Bot driver clock, after").AddComponent<BotDriverClock>();
    after.after = true;

    Engine::GameObject& recorderObject = scene.CreateObject("Simulator");
    recorder = &recorderObject.AddComponent<SessionRecorder>();
    SessionRecorder::Settings recorderSettings;
    recorderSettings.Matches = options.Matches;
    recorderSettings.TimeLimitSeconds = options.TimeLimitSeconds;
    recorderSettings.Seed = options.Seed;
    recorder->Setup(*meta, recorderSettings);
    if (probes) {
        outages.Seed(options.Seed ^ 0x0ff11e5eedull);
        // Now and then the network goes away as a match starts, for a few checks of the game or
        // a few minutes: the checks during the match fail, and the next play meets the gate.
        outageSubscription = meta->MatchStarted.SubscribeScoped([this] {
            constexpr float OutageChance = 0.25f;
            if (outages.Value() < OutageChance) probes->FailNext(outages.Range(12, 40));
        });
    }
    before->recorder = recorder;
    after.recorder = recorder;

    Engine::GameObject& driver = scene.CreateObject("Driver");
    finger = &driver.AddComponent<JoystickFinger>();
    autopilot = &driver.AddComponent<Core::Autopilot>();
    if (options.Who == SimOptions::Player::Naive) naive = &driver.AddComponent<NaivePlayer>();
    playingSteps = &driver.AddComponent<PlayingStepCounter>();
    driver.AddComponent<DriverHookup>().world = this;
    // The connectivity check starts once the first scene is up, as the game's start-up does.
    Core::Pinger::StartWorker();
}

SimWorld::~SimWorld() {
    replays.reset();
    // The scene (and the match controller's cars in it) goes before the store, and the probes'
    // requests before their servers.
    app.reset();
    store.reset();
    probes.reset();
    Core::Pinger::Reset();
}

void SimWorld::RunFrame() { app->RunFrame(); }

std::int64_t SimWorld::PlayingSteps() const { return playingSteps->steps; }

const Model::Player& SimWorld::Profile() const { return meta->Profile(); }

int SimWorld::ProbeRequests() const { return probes ? probes->Requests() : 0; }

SimResult RunSimulation(const SimOptions& options, const std::function<void(int, const MatchRow&)>& onMatch) {
    SimWorld world(options);
    SessionRecorder& session = world.Session();
    if (onMatch)
        session.MatchFinished.Subscribe([&](const MatchRow& row) { onMatch(session.MatchesPlayed(), row); });

    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = Engine::Time::GameTime();
    while (!session.Done()) {
        world.RunFrame();
        // Loopback probes answer in real time: give them a moment while the gate waits on them.
        if (options.ProbeServers && world.Meta().IsSetUp() &&
            world.Meta().GamePlace() == Model::GamePlace::Menu && !Core::Pinger::isConnected)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulatedSeconds = Engine::Time::GameTime() - gameStart;

    SimResult result;
    result.Rows = session.Rows();
    result.Summary = Summarize(result.Rows, simulatedSeconds, wallSeconds, PeakRssMb());
    result.PlayingSteps = world.PlayingSteps();
    result.SteeringCalls = world.Naive() ? world.Naive()->SteeringCalls() : world.Pilot().SteeringCalls();
    result.Taps = world.Pilot().Taps();
    result.FailedSaves = world.Profile().FailedSaveCount();
    result.GatedPlays = session.GatedPlays();
    result.ProbeRequests = world.ProbeRequests();
    result.FingerTaps = world.Finger().TapsMade();
    return result;
}

}  // namespace Quorvane::Tools
