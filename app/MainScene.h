#pragma once

#include <filesystem>

namespace Engine {
class PreferenceStore;
class Scene;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::Replay {
class ReplayArchive;
}

namespace Quorvane::App {

class PlaySession;

/// What the executable's main scene is built from. The pointers must outlive every scene built.
struct MainSceneOptions {
    const Configuration::GameConfig* Config = nullptr;
    Engine::PreferenceStore* Store = nullptr;
    /// The autopilot drives the player's car (a demo); the player's own input is left out.
    bool Autopilot = false;
    /// Bots per match; negative: as the tuning asset says for the level.
    int Bots = -1;
    /// Seconds a match's result stands before the next match starts on its own.
    float ResultSeconds = 4.0f;
    /// The match camera rides close beside the front of the player's car (pictures of the cars).
    bool CloseUp = false;
    /// Where every match's replay is kept (the game: `Replay::ReplayArchive::DefaultFolder()`);
    /// empty: matches are not recorded.
    std::filesystem::path ReplayFolder;
};

/// Registers "MainScene" with Engine::Application: light, fog and the sky's colour, the match
/// camera, the sound player, the session with its match controller, the game screen's joystick
/// and controls (or the autopilot), and the tap that starts the next match. The content must be
/// registered first.
void RegisterMainScene(const MainSceneOptions& options);

/// The keeper of the main scene's replays, or nullptr when it records none.
Replay::ReplayArchive* FindReplayArchive(const Engine::Scene& scene);

/// The session of a main scene, or nullptr when `scene` is not one.
PlaySession* FindSession(const Engine::Scene& scene);

}  // namespace Quorvane::App
