#include "app/MainScene.h"

#include <stdexcept>

#include "app/GameControls.h"
#include "app/PlaySession.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "game/configuration/GameConfig.h"
#include "game/content/SoundTemplates.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"
#include "game/core/Autopilot.h"
#include "game/replay/ReplayArchive.h"

namespace Quorvane::App {

namespace {

constexpr const char* SessionObjectName = "Meta";

/// Shows the game screen while the player's car is in play, and on the result starts the next
/// match at the player's tap (a finger or the mouse, Space, Return or the pad's south button).
class ScreenSwitch : public Engine::Component {
public:
    Engine::Ref<PlaySession> session;
    Engine::Ref<Engine::GameObject> gameScreen;
    bool autopilot = false;

    void Update() override {
        PlaySession* s = session.Get();
        if (!s) return;
        const bool playing = s->CurrentPhase() == PlaySession::Phase::Playing && !autopilot;
        if (Engine::GameObject* screen = gameScreen.Get(); screen && screen->ActiveSelf() != playing)
            screen->SetActive(playing);
        if (s->CurrentPhase() == PlaySession::Phase::Result && !autopilot && TapThisFrame()) s->RequestNextMatch();
    }

private:
    static bool TapThisFrame() {
        using Engine::Input;
        if (Input::TouchCount() > 0 && Input::GetTouch(0).Phase == Engine::TouchPhase::Ended) return true;
        if (Input::GetKeyDown(Engine::KeyCode::Space) || Input::GetKeyDown(Engine::KeyCode::Return)) return true;
        return Input::GamepadConnected() && Input::GetGamepadButtonDown(Engine::GamepadButton::South);
    }
};

void Build(Engine::Scene& scene, const MainSceneOptions& options) {
    const Configuration::GameConfig& config = *options.Config;
    if (Engine::Application* app = Engine::Application::Current()) app->SetTargetFrameRate(60);

    // A bright afternoon: a blue sky fading to a pale haze that swallows the far scenery.
    auto& world = scene.System<Engine::RenderWorld>();
    world.SetAmbientColor({0.50f, 0.53f, 0.62f});
    world.SetFogEnabled(true);
    world.SetFogColor(Engine::Color::FromHex(0xcfe9ff));
    world.SetFogDistances(45.0f, 140.0f);

    auto& sun = scene.CreateObject("Directional Light");
    sun.GetTransform().SetRotation(Engine::Rotation::Euler(55.0f, -35.0f, 0.0f));
    sun.AddComponent<Engine::Light>().SetColor({1.0f, 0.97f, 0.9f});

    // Where the camera stands as if the player's car were at the origin facing +z: the follow
    // camera keeps that offset in the car's own space.
    auto& cameraObject = scene.CreateObject("Main Camera");
    // Behind and well above the car, so that the field around it can be read; the close-up
    // rides beside the car's front, looking back at it.
    const glm::vec3 offset = options.CloseUp ? glm::vec3(2.2f, 3.2f, 3.0f) : glm::vec3(0.0f, 8.0f, -8.0f);
    cameraObject.GetTransform().SetPosition(offset);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetClearColor(Engine::Color::FromHex(0x56a8f5));
    camera.SetFarClipPlane(220.0f);
    auto& followCamera = cameraObject.AddComponent<Core::FollowCamera>();

    if (Engine::TemplatePtr soundPlayer = Engine::TemplateLibrary::Find(Content::SoundManagerTemplate))
        scene.Instantiate(*soundPlayer);
    else
        throw std::runtime_error("the sound player's template is not registered");

    auto& sessionObject = scene.CreateObject(SessionObjectName);
    auto& session = sessionObject.AddComponent<PlaySession>();
    PlaySession::Settings settings;
    settings.Bots = options.Bots;
    settings.ResultSeconds = options.ResultSeconds;
    session.Setup(config, *options.Store, followCamera, settings);
    // Every match is kept as a replay, from this first idle scene on.
    if (!options.ReplayFolder.empty())
        sessionObject.AddComponent<Replay::ReplayArchive>().Setup(config, session.Profile(), session.Game(),
                                                                  options.ReplayFolder);

    auto& gameScreen = scene.CreateObject("Game screen");
    auto& joystick = gameScreen.AddComponent<Core::Joystick>();
    gameScreen.AddComponent<GameControls>().Setup(session.Game(), &joystick);
    gameScreen.SetActive(false);

    if (options.Autopilot) sessionObject.AddComponent<Core::Autopilot>().Setup(session.Game(), config);

    auto& screens = sessionObject.AddComponent<ScreenSwitch>();
    screens.session = &session;
    screens.gameScreen = &gameScreen;
    screens.autopilot = options.Autopilot;
}

}  // namespace

void RegisterMainScene(const MainSceneOptions& options) {
    Engine::Application::RegisterScene("MainScene", [options](Engine::Scene& scene) { Build(scene, options); });
}

Replay::ReplayArchive* FindReplayArchive(const Engine::Scene& scene) {
    Engine::GameObject* object = scene.Find(SessionObjectName);
    return object ? object->GetComponent<Replay::ReplayArchive>() : nullptr;
}

PlaySession* FindSession(const Engine::Scene& scene) {
    Engine::GameObject* object = scene.Find(SessionObjectName);
    return object ? object->GetComponent<PlaySession>() : nullptr;
}

}  // namespace Quorvane::App
