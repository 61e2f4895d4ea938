/*
 * Builds the world that the match tests run in and gives them the means to drive it.
 * LoadMatchConfig turns the shipped asset, with a test's edits, into a resolved configuration;
 * Build then creates the application, store, profile, recording session, camera and controller, in
 * that order, because the later ones hold or read the earlier ones. After that, game time moves
 * only when a helper runs frames, and MatchTicker passes each frame and physics step on to the
 * controller.
 */
#include "game/match/MatchFixture.h"

#include <cstdlib>
#include <random>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"

namespace Quorvane::Testing {

namespace {

// An unset or empty variable falls back to this source file's own path. Four parent_path calls
// strip the file name, match, game and tests, so /r/tests/game/match/MatchFixture.cpp gives /r.
std::filesystem::path RepositoryRoot() {
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    if (root && *root) return root;
    // tests/game/match/ -> the repository root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

}  // namespace

// The edit is applied to the raw JSON, which is then written out and parsed again, so changed
// values pass through the same loader as shipped ones. An empty edit is skipped, since calling an
// empty std::function throws.
Configuration::GameConfig LoadMatchConfig(const std::function<void(nlohmann::ordered_json&)>& edit) {
    Content::RegisterAll();
    const auto file = RepositoryRoot() / "assets" / "game_config.json";
    auto json = Configuration::AssetValue::Parse(Configuration::AssetValue::ReadFile(file), "game_config.json");
    if (edit) edit(json);
    auto parsed = Configuration::GameConfigLoader::Parse(json.dump(), "game_config.json");
    return Configuration::GameConfigLoader::Resolve(std::move(parsed), Content::CheckSkin);
}

MatchTest::MatchTest() {
    std::random_device entropy;
    // The random suffix gives each test its own directory, so tests running side by side do not
    // share a preferences file.
    dataDir = std::filesystem::temp_directory_path() / ("quorvane-match-test-" + std::to_string(entropy()));
    std::filesystem::create_directories(dataDir);
}

MatchTest::~MatchTest() {
    // The match controller goes before the scene that holds its cars.
    game.reset();
    app.reset();
    profile.reset();
    store.reset();
    // The store is released before its directory is removed. With an error code, a failed removal
    // is reported there instead of being thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

void MatchTest::Build(const std::function<void(nlohmann::ordered_json&)>& edit) {
    config = std::make_unique<Configuration::GameConfig>(LoadMatchConfig(edit));
    app = std::make_unique<Engine::Application>();
    Engine::Random::Seed(7);
    store = std::make_unique<Engine::PreferenceStore>(dataDir / "preferences.sqlite3");
    profile = Model::Player::Load(*config, *store);
    meta = std::make_unique<RecordingMeta>(*config, *profile);

    Engine::Scene& scene = app->GetScene();
    auto& ticker = scene.CreateObject("Session").AddComponent<MatchTicker>();
    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0.0f, config->FieldHeight() + 6.0f, -config->BotsSpawnRadius() - 7.0f});
    camera = &cameraObject.AddComponent<Core::FollowCamera>();

    game = std::make_unique<Core::Game>(*meta, *config, *camera);
    // The controller and the session refer to each other, so the session gets its pointer only
    // after the controller exists, and before Setup can call back into it. Until the next line the
    // ticker's pointer is null and its calls do nothing.
    meta->game = game.get();
    ticker.game = game.get();
    game->Setup(config->Levels().front());
    camera->Setup(*config);
    app->RunFrames(2);
}

void MatchTest::StartMatch(int bots) {
    game->SetupBots(bots, config->TargetSpawnFieldPercent());
    game->Start();
    app->RunFrames(2);
}

Core::Car& MatchTest::Player() const { return *game->PlayerCar(); }

// The index counts the bots still in play, so it can mean another car after a fall; at() throws
// when it is out of range.
Core::BotCar& MatchTest::Bot(std::size_t index) const { return *game->Bots().at(index); }

void MatchTest::DropOnGround(Core::Car& car, float xOffset) {
    // Far beyond the field's edge, so no tile is in the way; the ground plane is at height 0.
    const float beyond = config->HexagonRadius() * static_cast<float>(config->FieldSize()) * 2.0f + 10.0f;
    car.GetTransform().SetPosition({beyond + xOffset, 0.6f, 0.0f});
    // Setting the velocity replaces the speed the car had, so cars dropped together fall alike.
    if (Engine::Rigidbody* body = car.RigidBody()) body->SetVelocity(glm::vec3(0.0f, -2.0f, 0.0f));
}

// The condition is tested before each frame and once more after the time is up, so a change made
// by the last frame still counts. With 0 seconds it is tested once and no frame runs.
bool MatchTest::RunUntil(const std::function<bool()>& condition, double seconds) {
    const double end = Engine::Time::GameTime() + seconds;
    while (Engine::Time::GameTime() < end) {
        if (condition()) return true;
        app->RunFrame();
    }
    return condition();
}

void MatchTest::RunSeconds(double seconds) {
    RunUntil([] { return false; }, seconds);
}

// The pointer leads into the controller's own list, so look the row up again after running more
// frames.
const UI::RacerInfo* MatchTest::Row(const std::string& name) const {
    for (const auto& row : game->OutOfPlayCars())
        if (row.Name() == name) return &row;
    return nullptr;
}

}  // namespace Quorvane::Testing
