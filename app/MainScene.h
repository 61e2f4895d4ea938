#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/replay/ReplayFile.h"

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

namespace Quorvane::Replay {
class ReplayArchive;
}

namespace Quorvane::App {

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
    /// Where every match's replay is kept (the game: `Replay::ReplayArchive::DefaultFolder()`);
    /// empty: matches are not recorded. `ConfigOverrides` are the values put over the tuning
    /// asset when `Config` was loaded (a JSON object), `Prelude` the clock readings of the
    /// application's frames (kept by the launcher from its first frame on).
    std::filesystem::path ReplayFolder;
    std::string ConfigOverrides = "{}";
    const std::vector<Replay::ReplayFrame>* Prelude = nullptr;
    /// Plays a replay file for the final screen's "watch again"; empty: the button is hidden.
    std::function<void(const std::filesystem::path&)> WatchReplay;
};

/// Registers the first scene ("Loading", which loads the main scene) and "MainScene" with
/// Engine::Application: the game's main scene (Content::BuildMainScene) under its screens
/// (Content::BuildScreenRoot), and with `Autopilot` the autopilot at the wheel and on the
/// buttons. The content must be registered first.
void RegisterScenes(const MainSceneOptions& options);

/// The name of the first scene.
inline constexpr const char* FirstSceneName = "Loading";

/// The keeper of the main scene's replays, or nullptr when it records none.
Replay::ReplayArchive* FindReplayArchive(const Engine::Scene& scene);

/// The session of a main scene, or nullptr when `scene` is not one.
Core::Meta* FindSession(const Engine::Scene& scene);

}  // namespace Quorvane::App
