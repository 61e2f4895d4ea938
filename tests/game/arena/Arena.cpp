/*
 * Builds the scene that the field, car and booster tests play in. The shipped tuning JSON is read
 * from the repository, edited by the test if it wants, and resolved into the config from which
 * cars, tiles and scenery are instantiated. The run helpers then advance the app frame by frame,
 * by game time or by physics steps.
 */
#include "game/arena/Arena.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"

namespace Quorvane::Testing {

namespace {

// An unset or empty variable falls back to the path of this source file. If the compiler was given
// a relative path, the result depends on the working directory.
std::filesystem::path RepositoryRoot() {
    if (const char* dir = std::getenv("QUORVANE_SOURCE_DIR"); dir && *dir) return dir;
    // tests/game/arena/Arena.cpp -> the repository root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

Configuration::GameConfig LoadTuning(const Arena::Tuning& tune) {
    Content::RegisterAll();
    nlohmann::ordered_json json = ShippedTuning();
    // The edit works on plain JSON, which then takes the same way through Parse and Resolve as the
    // unedited asset.
    if (tune) tune(json);
    auto parsed = Configuration::GameConfigLoader::Parse(json.dump());
    return Configuration::GameConfigLoader::Resolve(std::move(parsed), Content::CheckSkin);
}

}  // namespace

nlohmann::ordered_json ShippedTuning() {
    // If the file cannot be opened the text stays empty, and parse throws.
    std::ifstream in(RepositoryRoot() / "assets" / "game_config.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str());
}

Arena::Arena(const Tuning& tune) : config(LoadTuning(tune)) { Engine::Random::Seed(20261223); }

Arena::~Arena() = default;

Engine::GameObject& Arena::AddGround() { return Scene().Instantiate(*config.Levels().front().Environment); }

Engine::GameObject& Arena::AddTile(const glm::vec3& position) {
    return Scene().Instantiate(*config.HexagonPrefab(), position, Engine::Rotation::Euler(0.0f, 90.0f, 0.0f));
}

Core::Car& Arena::AddCar(const glm::vec3& position, float yawDegrees, bool hasGloves) {
    Engine::GameObject& made =
        Scene().Instantiate(*config.CarPrefab(), position, Engine::Rotation::Euler(0.0f, yawDegrees, 0.0f));
    Core::Car& car = *made.GetComponent<Core::Car>();
    car.Setup(config, hasGloves, nullptr, nullptr);
    // This advances the whole scene, so cars added earlier are one frame further on.
    app.RunFrame();
    return car;
}

Core::BotCar& Arena::AddBot(const glm::vec3& position, float yawDegrees, bool hasGloves) {
    Engine::GameObject& made =
        Scene().Instantiate(*config.BotCarPrefab(), position, Engine::Rotation::Euler(0.0f, yawDegrees, 0.0f));
    Core::BotCar& bot = *made.GetComponent<Core::BotCar>();
    bot.Setup(config, hasGloves, nullptr, nullptr);
    app.RunFrame();
    return bot;
}

void Arena::RunSeconds(float seconds) {
    // The small tolerance absorbs rounding: 0.1f is slightly more than 0.1, so without it six
    // frames of 1/60 s would fall short and a seventh would run.
    const double end = Engine::Time::GameTime() + seconds - 1e-6;
    while (Engine::Time::GameTime() < end) app.RunFrame();
}

void Arena::RunSteps(int steps) {
    int done = 0;
    // A 50 Hz step is longer than a 60 Hz frame, so a frame holds at most one step and the count
    // cannot overshoot.
    auto counting = Scene().FixedStepCallbacks.SubscribeScoped([&done](float) { ++done; });
    while (done < steps) app.RunFrame();
}

}  // namespace Quorvane::Testing
