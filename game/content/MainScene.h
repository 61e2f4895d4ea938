#pragma once

#include <functional>
#include <memory>

namespace Engine {
class PreferenceStore;
class Scene;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class Meta;
class SessionScreens;
}  // namespace Quorvane::Core

namespace Quorvane::Content {

/// What the main scene is built from; the pointers must outlive the scene.
struct MainSceneSettings {
    const Configuration::GameConfig* Config = nullptr;
    Engine::PreferenceStore* Store = nullptr;
    /// The match camera rides close beside the front of the player's car (pictures of the cars).
    bool CloseUp = false;
    /// Tools' probes: runs on the scene right before the session's object is made, so that what it
    /// makes ticks just before the session does.
    std::function<void(Engine::Scene&)> BeforeSession;
    /// Makes the screens the session shows.
    std::function<std::unique_ptr<Core::SessionScreens>()> MakeScreens;
};

/// The name of the session controller's object.
inline constexpr const char* MetaObjectName = "Meta";

/// The main scene: light, fog and sky, the camera with the match and store cameras, the sound
/// player, the social SDK's manager, the attribution object (inactive) and the session
/// controller with its references. The content must be registered first.
void BuildMainScene(Engine::Scene& scene, const MainSceneSettings& settings);

/// The app's first scene: `Loading` alone.
void BuildLoadingScene(Engine::Scene& scene);

/// The session controller of a main scene, or nullptr when `scene` is not one.
Core::Meta* FindMeta(const Engine::Scene& scene);

}  // namespace Quorvane::Content
