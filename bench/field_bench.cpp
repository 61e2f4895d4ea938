// The match's floor and cars: what the tile field costs per frame at rest and in motion, and what
// one frame of a match costs with its physics (13 × 13 tiles, five cars driving).

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/core/BotCar.h"
#include "game/core/GameField.h"

namespace {

using namespace Quorvane;

/// The shipped tuning asset with `fieldSize` and `hideTime` set.
Configuration::GameConfig Tuning(int fieldSize, double hideTime = 4.0) {
    Content::RegisterAll();
    const auto file = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "game_config.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::ordered_json::parse(text.str());
    json["fieldSize"] = fieldSize;
    json["hideTime"] = hideTime;
    return Configuration::GameConfigLoader::Resolve(Configuration::GameConfigLoader::Parse(json.dump()), {});
}

/// UpdateHexagons on a field of range(0)² tiles of which range(1) are in motion (hidden, waiting:
/// each is visited and its timer advanced, nothing else).
void BM_UpdateHexagons(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    const auto config = Tuning(static_cast<int>(state.range(0)), 1e30);
    Engine::Application app;
    Core::GameField field(app.GetScene(), config);
    field.GenerateField();
    const auto moving = static_cast<std::size_t>(state.range(1));
    for (std::size_t i = 0; i < moving; ++i) {
        Core::Hexagon& tile = *field.HexagonAt(i * field.HexagonCount() / std::max<std::size_t>(moving, 1));
        field.CarOnTouchedHexagon(tile.GetGameObject());
        tile.State = Core::HexagonState::Hidden;
    }
    for (auto _ : state) field.UpdateHexagons();
    state.counters["tiles"] = static_cast<double>(field.HexagonCount());
}
BENCHMARK(BM_UpdateHexagons)->Args({13, 0})->Args({100, 0})->Args({13, 50})->Args({100, 50});

/// One whole frame of a match (1/60 s, so one physics step in most frames): the 13 × 13 field,
/// five bots driving and eating tiles, their drivers stepping every physics step.
void BM_MatchFrame(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    Engine::Random::Seed(7);
    const auto config = Tuning(13);
    Engine::Application app;
    Engine::Scene& scene = app.GetScene();
    scene.Instantiate(*config.Levels().front().Environment);
    Core::GameField field(scene, config);
    field.GenerateField();
    std::vector<Engine::Ref<Core::BotCar>> bots;
    for (int j = 0; j < 5; ++j) {
        const float a = 2.0f * Engine::Mathf::Pi / 6.0f * static_cast<float>(j + 1);
        auto& made = scene.Instantiate(*config.BotCarPrefab(),
                                       glm::vec3(std::sin(a) * 7.0f, config.FieldHeight(), -std::cos(a) * 7.0f),
                                       Engine::Rotation::Euler(0.0f, -a * Engine::Mathf::Rad2Deg, 0.0f));
        auto& bot = *made.GetComponent<Core::BotCar>();
        bot.Setup(config, false, nullptr, nullptr);
        bot.SetTargetSpawnFieldPercent(config.TargetSpawnFieldPercent());
        bot.TouchedHexagon.Subscribe([&field](Engine::GameObject& tile) { field.CarOnTouchedHexagon(tile); });
        bots.emplace_back(bot);
    }
    scene.FixedStepCallbacks.Subscribe([&bots](float) {
        for (auto& bot : bots)
            if (bot) bot->UpdateSteering();
    });
    app.RunFrame();
    for (auto& bot : bots) bot->StartMotion();
    app.RunFrames(60);  // under way, tiles in motion
    for (auto _ : state) {
        app.RunFrame();
        field.UpdateHexagons();
    }
    state.counters["moving tiles"] = static_cast<double>(field.TouchedCount());
}
BENCHMARK(BM_MatchFrame)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
