#include "tools/sim/lib/SimRunner.h"

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "game/configuration/GameConfig.h"
#include "game/content/Content.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/Player.h"
#include "game/core/Autopilot.h"
#include "game/replay/MatchRecorder.h"
#include "game/replay/ReplayWorld.h"
#include "tools/sim/lib/SimSession.h"
#include <fmt/format.h>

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

}  // namespace

/// Counts the physics steps in which the player's match runs.
class SimWorld::PlayingStepCounter : public Engine::Component {
public:
    const Core::Game* game = nullptr;
    std::int64_t steps = 0;
    void FixedUpdate() override {
        if (game && game->IsPlaying()) ++steps;
    }
};

SimWorld::SimWorld(const SimOptions& options, const std::function<void(Engine::Scene&)>& onSceneReady) {
    Content::RegisterAll();
    // The asset with the command line's overrides, read and checked by the game's own loader, the
    // way a replay of the simulator's matches reads it again.
    const std::string overrides = Overrides(options);
    config = std::make_unique<Configuration::GameConfig>(Replay::LoadConfig(options.ConfigFile, overrides));

    app = std::make_unique<Engine::Application>();  // a virtual clock: 60 frames per second of game time
    Engine::Random::Seed(options.Seed);
    store = std::make_unique<Engine::PreferenceStore>(options.DataDir / Engine::PreferenceStore::DefaultFileName);
    player = Model::Player::Load(*config, *store);

    Engine::Scene& scene = app->GetScene();
    if (onSceneReady) onSceneReady(scene);
    // The session object first: it ticks the match controller before the cars, as the session
    // controller of the main scene does.
    Engine::GameObject& sessionObject = scene.CreateObject("Simulator");
    // The camera stands where the game's scene puts it relative to the player's start point.
    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(
        glm::vec3(0.0f, config->FieldHeight() + 6.0f, -config->BotsSpawnRadius() - 7.0f));
    auto& followCamera = cameraObject.AddComponent<Core::FollowCamera>();

    session = &sessionObject.AddComponent<SimSession>();
    SimSession::Settings settings;
    settings.Matches = options.Matches;
    settings.TimeLimitSeconds = options.TimeLimitSeconds;
    session->Setup(*config, *player, followCamera, settings);
    autopilot = &sessionObject.AddComponent<Core::Autopilot>();
    autopilot->Setup(session->Game(), *config);
    playingSteps = &sessionObject.AddComponent<PlayingStepCounter>();
    playingSteps->game = &session->Game();
    if (options.RecordDir) {
        recorder = std::make_unique<Replay::MatchRecorder>(*config, *player, overrides);
        recorder->Attach(session->Game());
        const std::filesystem::path folder = *options.RecordDir;
        recorder->Recorded.Subscribe([folder](const Replay::ReplayFile& replay) {
            replay.Save(folder / fmt::format("match-{:04}{}", replay.Last().MatchesCount + 1, Replay::ReplayFile::Extension));
        });
    }
}

SimWorld::~SimWorld() {
    recorder.reset();
    // The scene (and the match controller's cars in it) goes before the profile and its store.
    app.reset();
    player.reset();
    store.reset();
}

void SimWorld::RunFrame() { app->RunFrame(); }

std::int64_t SimWorld::PlayingSteps() const { return playingSteps->steps; }

SimResult RunSimulation(const SimOptions& options, const std::function<void(int, const MatchRow&)>& onMatch) {
    SimWorld world(options);
    SimSession& session = world.Session();
    if (onMatch)
        session.MatchFinished.Subscribe([&](const MatchRow& row) { onMatch(session.MatchesPlayed(), row); });

    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = Engine::Time::GameTime();
    while (!session.Done()) world.RunFrame();
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulatedSeconds = Engine::Time::GameTime() - gameStart;

    SimResult result;
    result.Rows = session.Rows();
    result.Summary = Summarize(result.Rows, simulatedSeconds, wallSeconds, PeakRssMb());
    result.PlayingSteps = world.PlayingSteps();
    result.SteeringCalls = world.Pilot().SteeringCalls();
    result.Taps = world.Pilot().Taps();
    return result;
}

}  // namespace Quorvane::Tools
