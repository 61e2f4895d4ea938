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
#include "tools/sim/lib/Autopilot.h"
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

/// Counts the physics steps in which the player's match runs.
class PlayingSteps : public Engine::Component {
public:
    const Core::Game* game = nullptr;
    std::int64_t steps = 0;
    void FixedUpdate() override {
        if (game && game->IsPlaying()) ++steps;
    }
};

}  // namespace

SimResult RunSimulation(const SimOptions& options, const std::function<void(int, const MatchRow&)>& onMatch) {
    Content::RegisterAll();
    const Configuration::GameConfig config = LoadConfig(options);

    Engine::Application app;  // a virtual clock: 60 frames per second of game time, as fast as it runs
    Engine::Random::Seed(options.Seed);
    Engine::PreferenceStore store(options.DataDir / Engine::PreferenceStore::DefaultFileName);
    std::unique_ptr<Model::Player> player = Model::Player::Load(config, store);

    Engine::Scene& scene = app.GetScene();
    // The camera stands where the game's scene puts it relative to the player's start point.
    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, config.FieldHeight() + 6.0f, -config.BotsSpawnRadius() - 7.0f));
    auto& followCamera = cameraObject.AddComponent<Core::FollowCamera>();

    Engine::GameObject& sessionObject = scene.CreateObject("Simulator");
    auto& session = sessionObject.AddComponent<SimSession>();
    SimSession::Settings settings;
    settings.Matches = options.Matches;
    settings.TimeLimitSeconds = options.TimeLimitSeconds;
    session.Setup(config, *player, followCamera, settings);
    auto& autopilot = sessionObject.AddComponent<Autopilot>();
    autopilot.Setup(session.Game(), config);
    auto& playingSteps = sessionObject.AddComponent<PlayingSteps>();
    playingSteps.game = &session.Game();

    if (onMatch)
        session.MatchFinished.Subscribe([&](const MatchRow& row) { onMatch(session.MatchesPlayed(), row); });

    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = Engine::Time::GameTime();
    while (!session.Done()) app.RunFrame();
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulatedSeconds = Engine::Time::GameTime() - gameStart;

    SimResult result;
    result.Rows = session.Rows();
    result.Summary = Summarize(result.Rows, simulatedSeconds, wallSeconds, PeakRssMb());
    result.PlayingSteps = playingSteps.steps;
    result.SteeringCalls = autopilot.SteeringCalls();
    result.Taps = autopilot.Taps();
    return result;
}

}  // namespace Quorvane::Tools
