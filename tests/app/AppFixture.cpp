/*
 * Runs the game's main scene inside a test. SetUp prepares the configuration, store, random seed
 * and services; Launch then creates the application, which the frame, key and script helpers need.
 * TearDown drops the application before it clears input and services, and a test may call TearDown
 * and SetUp again to start over.
 */
#include "AppFixture.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <sstream>

#include "app/GameScriptHost.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "game/ui/ButtonLocator.h"
#include "game/ads/Advertisement.h"
#include "game/analytics/CloudAnalyticsWrapper.h"
#include "game/core/Meta.h"
#include "game/core/Pinger.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/sdk/CloudAnalyticsSdk.h"
#include "game/sdk/SocialSdk.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"

namespace Quorvane::App::Testing {

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QUORVANE_SOURCE_DIR"); dir && *dir) return dir;
    // Three steps up from tests/app/AppFixture.cpp: tests/app, then tests, then the root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-app-test-XXXXXX").string();
    // mkdtemp overwrites the X's in the string it is given, so pattern holds the real name only
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // With the error_code, a file that cannot be removed is ignored instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(path, ignored);
}

void MainSceneFixture::SetUp() {
    Content::RegisterAll();
    config.emplace(Configuration::GameConfigLoader::LoadFile(SourceDir() / "assets" / "game_config.json",
                                                             Content::CheckSkin));
    store = std::make_unique<Engine::PreferenceStore>(folder.Path() / Engine::PreferenceStore::DefaultFileName);
    Engine::Random::Seed(7);
    ResetServices();
}

void MainSceneFixture::ResetServices() {
    AdsSystems::Advertisement::Reset();
    AnalyticsSystems::CloudAnalyticsWrapper::Reset();
    Core::Pinger::Reset();
    // Comes after Reset, so that the reset cannot bring the gate back.
    Core::Pinger::DisableGate();
    Sdk::AdMediationSdk::Instance().Reset();
    Sdk::AnalyticsSdk::Instance().Reset();
    Sdk::CloudAnalyticsSdk::Instance().Reset();
    Sdk::SocialSdk::Instance().Reset();
}

void MainSceneFixture::TearDown() {
    app.reset();
    Engine::Input::Reset();
    ResetServices();
}

void MainSceneFixture::Launch(MainSceneOptions options) {
    // The options carry raw pointers to these members, so config and store must outlive app.
    options.Config = &*config;
    options.Store = store.get();
    app = std::make_unique<Engine::Application>();
    RegisterScenes(options);
    app->LoadScene(FirstSceneName);
}

bool MainSceneFixture::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    return app->RunUntil(condition, maxFrames);
}

Core::Meta& MainSceneFixture::Session() {
    Core::Meta* session = FindSession(app->GetScene());
    if (!session) throw std::runtime_error("no session in the scene");
    return *session;
}

bool MainSceneFixture::Shown(const std::string& name) const { return UI::ButtonLocator::IsShown(app->GetScene(), name); }

void MainSceneFixture::Press(Engine::KeyCode key) {
    // One frame sees the key down and the next sees it up, so pressing the same key again counts
    // as a new press.
    Engine::Input::InjectKey(key, true);
    app->RunFrame();
    Engine::Input::InjectKey(key, false);
    app->RunFrame();
}

bool MainSceneFixture::TapButton(const std::string& name, int maxFrames) {
    // The script takes its timeout in seconds, at 60 frames each: 600 frames become 10. An empty
    // result means no failure.
    return PlayScript("tap " + name + " timeout " + std::to_string(maxFrames / 60.0f)).empty();
}

std::string MainSceneFixture::PlayScript(const std::string& text) {
    std::istringstream in(text);
    GameScriptHost host(*app, nullptr);
    ScriptPlayer player(InputScript::Parse(in, "test script"), host);
    App::PlayScript(*app, player, 0);
    return player.Failure().value_or("");
}

}  // namespace Quorvane::App::Testing
