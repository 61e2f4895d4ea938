#include "app/MainScene.h"

#include "app/GameControls.h"
#include "app/InterimScreens.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/configuration/GameConfig.h"
#include "game/content/MainScene.h"
#include "game/core/Autopilot.h"
#include "game/core/Game.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"
#include "game/core/Meta.h"

namespace Quorvane::App {

namespace {

constexpr const char* FlowObjectName = "Screens";

/// Gives the autopilot the match controller once the session has made it.
class AutopilotHookup : public Engine::Component {
public:
    Engine::Ref<Core::Meta> meta;
    Engine::Ref<Core::Autopilot> pilot;
    const Configuration::GameConfig* config = nullptr;
    void Update() override {
        Core::Meta* m = meta.Get();
        Core::Autopilot* p = pilot.Get();
        if (!m || !p || !m->IsSetUp()) return;
        p->Setup(m->Game(), *config);
        SetEnabled(false);
    }
};

/// Gives the game screen's controls the match controller once the session has made it.
class ControlsHookup : public Engine::Component {
public:
    Engine::Ref<Core::Meta> meta;
    Engine::Ref<GameControls> controls;
    Engine::Ref<Core::Joystick> joystick;
    void Update() override {
        Core::Meta* m = meta.Get();
        if (!m || !m->IsSetUp() || !controls) return;
        controls->Setup(m->Game(), joystick.Get());
        SetEnabled(false);
    }
};

void Build(Engine::Scene& scene, const MainSceneOptions& options) {
    auto& flowObject = scene.CreateObject(FlowObjectName);
    auto& flow = flowObject.AddComponent<InterimFlow>();
    flow.Auto = options.Autopilot;
    flow.ResultSeconds = options.ResultSeconds;

    Content::MainSceneSettings settings;
    settings.Config = options.Config;
    settings.Store = options.Store;
    settings.CloseUp = options.CloseUp;
    settings.MakeScreens = [&flow] { return std::make_unique<InterimScreens>(flow); };
    Content::BuildMainScene(scene, settings);
    Core::Meta* meta = Content::FindMeta(scene);
    flow.meta = meta;

    auto& gameScreen = scene.CreateObject("Game screen");
    auto& joystick = gameScreen.AddComponent<Core::Joystick>();
    auto& controls = gameScreen.AddComponent<GameControls>();
    gameScreen.SetActive(false);
    flow.gameScreen = &gameScreen;
    // The match controller exists from the session's first frame on.
    auto& hookup = flowObject.AddComponent<ControlsHookup>();
    hookup.meta = meta;
    hookup.controls = &controls;
    hookup.joystick = &joystick;

    if (options.Autopilot) {
        auto& pilot = meta->GetGameObject().AddComponent<Core::Autopilot>();
        auto& pilotHookup = flowObject.AddComponent<AutopilotHookup>();
        pilotHookup.meta = meta;
        pilotHookup.pilot = &pilot;
        pilotHookup.config = options.Config;
    }
}

}  // namespace

void RegisterScenes(const MainSceneOptions& options) {
    Engine::Application::RegisterScene(FirstSceneName, [](Engine::Scene& scene) { Content::BuildLoadingScene(scene); });
    Engine::Application::RegisterScene("MainScene", [options](Engine::Scene& scene) { Build(scene, options); });
}

Core::Meta* FindSession(const Engine::Scene& scene) { return Content::FindMeta(scene); }

InterimFlow* FindFlow(const Engine::Scene& scene) {
    Engine::GameObject* object = scene.Find(FlowObjectName);
    return object ? object->GetComponent<InterimFlow>() : nullptr;
}

}  // namespace Quorvane::App
