#include "AppFixture.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/PlaySession.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"

namespace Quorvane::App::Testing {

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QUORVANE_SOURCE_DIR"); dir && *dir) return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-app-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void MainSceneFixture::SetUp() {
    Content::RegisterAll();
    config.emplace(Configuration::GameConfigLoader::LoadFile(SourceDir() / "assets" / "game_config.json",
                                                             Content::CheckSkin));
    store = std::make_unique<Engine::PreferenceStore>(folder.Path() / Engine::PreferenceStore::DefaultFileName);
    Engine::Random::Seed(7);
}

void MainSceneFixture::TearDown() {
    app.reset();
    Engine::Input::Reset();
}

void MainSceneFixture::Launch(MainSceneOptions options) {
    options.Config = &*config;
    options.Store = store.get();
    app = std::make_unique<Engine::Application>();
    RegisterMainScene(options);
    app->LoadScene("MainScene");
}

bool MainSceneFixture::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    return app->RunUntil(condition, maxFrames);
}

PlaySession& MainSceneFixture::Session() {
    PlaySession* session = FindSession(app->GetScene());
    if (!session) throw std::runtime_error("no session in the scene");
    return *session;
}

}  // namespace Quorvane::App::Testing
