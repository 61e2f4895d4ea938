#include "app/MainScene.h"

#include <memory>

#include "app/AutopilotTaps.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/configuration/GameConfig.h"
#include "game/content/MainScene.h"
#include "game/content/ScreenTemplates.h"
#include "game/core/Autopilot.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/replay/ReplayArchive.h"
#include "game/ui/ControllerSessionScreens.h"

namespace Quorvane::App {

namespace {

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

void Build(Engine::Scene& scene, const MainSceneOptions& options) {
    // The screens first: the session shows the menu before its first frame.
    Content::BuildScreenRoot(scene);

    Content::MainSceneSettings settings;
    settings.Config = options.Config;
    settings.Store = options.Store;
    settings.CloseUp = options.CloseUp;
    settings.MakeScreens = [] { return std::make_unique<UI::ControllerSessionScreens>(); };
    Content::BuildMainScene(scene, settings);
    Core::Meta* meta = Content::FindMeta(scene);
    // Every match is kept as a replay, from the session's first idle scene on.
    if (!options.ReplayFolder.empty()) {
        auto& replays = scene.CreateObject(Replay::ReplayArchive::ObjectName).AddComponent<Replay::ReplayArchive>();
        replays.Setup(*meta, *options.Config, options.ConfigOverrides, options.Prelude, options.ReplayFolder);
        replays.SetWatcher(options.WatchReplay);
    }
    // The back key closes the topmost popup or ad first; when nothing takes it, it leaves the game.
    for (Engine::GameObject* object : scene.RootObjects())
        if (auto* events = object->GetComponent<Engine::EventSystem>())
            events->BackUnhandled.Subscribe([] {
                if (Engine::Application* app = Engine::Application::Current()) app->Quit();
            });

    if (options.Autopilot) {
        auto& pilot = meta->GetGameObject().AddComponent<Core::Autopilot>();
        auto& hookup = meta->GetGameObject().AddComponent<AutopilotHookup>();
        hookup.meta = meta;
        hookup.pilot = &pilot;
        hookup.config = options.Config;
        auto& taps = meta->GetGameObject().AddComponent<AutopilotTaps>();
        taps.ResultSeconds = options.ResultSeconds;
    }
}

}  // namespace

void RegisterScenes(const MainSceneOptions& options) {
    Engine::Application::RegisterScene(FirstSceneName, [](Engine::Scene& scene) { Content::BuildLoadingScene(scene); });
    Engine::Application::RegisterScene("MainScene", [options](Engine::Scene& scene) { Build(scene, options); });
}

Core::Meta* FindSession(const Engine::Scene& scene) { return Content::FindMeta(scene); }

Replay::ReplayArchive* FindReplayArchive(const Engine::Scene& scene) { return Replay::ReplayArchive::Find(scene); }

}  // namespace Quorvane::App
