#pragma once

namespace Engine {
class PreferenceStore;
class Scene;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class Meta;
}

namespace Quorvane::App {

class InterimFlow;

/// What the executable's scenes are built from. The pointers must outlive every scene built.
struct MainSceneOptions {
    const Configuration::GameConfig* Config = nullptr;
    Engine::PreferenceStore* Store = nullptr;
    /// The autopilot plays (a demo): it drives the player's car and moves the session on; the
    /// player's own input is left out.
    bool Autopilot = false;
    /// Seconds a match's result stands before the menu comes back on its own.
    float ResultSeconds = 4.0f;
    /// The match camera rides close beside the front of the player's car (pictures of the cars).
    bool CloseUp = false;
};

/// Registers the first scene ("Loading", which loads the main scene) and "MainScene" with
/// Engine::Application: the game's main scene (Content::BuildMainScene), the game screen's
/// joystick and controls (or the autopilot). The content must be registered first.
void RegisterScenes(const MainSceneOptions& options);

/// The name of the first scene.
inline constexpr const char* FirstSceneName = "Loading";

/// The session of a main scene, or nullptr when `scene` is not one.
Core::Meta* FindSession(const Engine::Scene& scene);
/// The flow on screen of a main scene, or nullptr.
InterimFlow* FindFlow(const Engine::Scene& scene);

}  // namespace Quorvane::App
