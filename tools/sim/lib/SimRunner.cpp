#include "tools/sim/lib/SimRunner.h"

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/Player.h"
#include "game/core/Autopilot.h"
#include "tools/sim/lib/SimSession.h"

namespace Quorvane::Tools {

namespace {

/// The asset with the command line's overrides, read and checked by the game's own loader.
Configuration::GameConfig LoadConfig(const SimOptions& options) {
    const std::string fileName = options.ConfigFile.filename().string();
    nlohmann::ordered_json json =
        Configuration::AssetValue::Parse(Configuration::AssetValue::ReadFile(options.ConfigFile), fileName);
    if (options.Bots) {
        json["botsCount"] = *options.Bots;
        json["botsCountAfterIncrease"] = *options.Bots;
    }
    if (options.FieldSize) json["fieldSize"] = *options.FieldSize;
    auto parsed = Configuration::GameConfigLoader::Parse(json.dump(), fileName);
    return Configuration::GameConfigLoader::Resolve(std::move(parsed), Content::CheckSkin);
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
    config = std::make_unique<Configuration::GameConfig>(LoadConfig(options));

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
}

SimWorld::~SimWorld() {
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
    result.FailedSaves = world.Profile().FailedSaveCount();
    return result;
}

}  // namespace Quorvane::Tools
