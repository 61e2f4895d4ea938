#include "game/content/MainScene.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "game/analytics/SocialSdkManager.h"
#include "game/content/SoundTemplates.h"
#include "game/core/FollowCamera.h"
#include "game/core/Loading.h"
#include "game/core/Meta.h"
#include "game/core/SessionScreens.h"
#include "game/core/MoveAroundCamera.h"
#include "game/sdk/AttributionSdk.h"

namespace Quorvane::Content {

void BuildMainScene(Engine::Scene& scene, const MainSceneSettings& settings) {
    if (!settings.Config || !settings.Store || !settings.MakeScreens)
        throw std::invalid_argument("the main scene needs a config, a store and its screens");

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
    // camera keeps that offset in the car's own space. Behind and well above the car, so that the
    // field around it can be read; the close-up rides beside the car's front, looking back at it.
    auto& cameraObject = scene.CreateObject("Main Camera");
    const glm::vec3 offset = settings.CloseUp ? glm::vec3(2.2f, 3.2f, 3.0f) : glm::vec3(0.0f, 8.0f, -8.0f);
    cameraObject.GetTransform().SetPosition(offset);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetClearColor(Engine::Color::FromHex(0x56a8f5));
    camera.SetFarClipPlane(220.0f);
    auto& followCamera = cameraObject.AddComponent<Core::FollowCamera>();
    auto& storeCamera = cameraObject.AddComponent<Core::MoveAroundCamera>();
    storeCamera.SetFollowCamera(&followCamera);
    // The trails section stands a little to the car's right of the skins section.
    storeCamera.SetDifference({1.2f, 0.0f, 0.0f});

    if (Engine::TemplatePtr soundPlayer = Engine::TemplateLibrary::Find(SoundManagerTemplate))
        scene.Instantiate(*soundPlayer);
    else
        throw std::runtime_error("the sound player's template is not registered");

    scene.CreateObject("SocialSdkManager").AddComponent<AnalyticsSystems::SocialSdkManager>();

    auto& attribution = scene.CreateObject("Attribution");
    attribution.SetActive(false);
    attribution.AddComponent<Sdk::AttributionSdk>();

    if (settings.BeforeSession) settings.BeforeSession(scene);
    auto& metaObject = scene.CreateObject(MetaObjectName);
    auto& meta = metaObject.AddComponent<Core::Meta>();
    Core::Meta::References references;
    references.config = settings.Config;
    references.store = settings.Store;
    references.followCamera = &followCamera;
    references.storeCamera = &storeCamera;
    references.attributionObject = &attribution;
    meta.Setup(references, settings.MakeScreens());
}

void BuildLoadingScene(Engine::Scene& scene) { scene.CreateObject("Loading").AddComponent<Core::Loading>(); }

Core::Meta* FindMeta(const Engine::Scene& scene) {
    Engine::GameObject* object = scene.Find(MetaObjectName);
    return object ? object->GetComponent<Core::Meta>() : nullptr;
}

}  // namespace Quorvane::Content
