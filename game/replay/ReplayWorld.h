#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/ReplayFeed.h"
#include "game/replay/ReplayFile.h"

namespace Engine {
class Application;
class Scene;
}
namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::Replay {

class ReplaySession;

/// The tuning asset at `file` with the replay's overrides put over it, read and checked by the
/// game's own loader (a broken asset throws Configuration::ConfigError). The content must be
/// registered. The simulator loads its tuning the same way.
Configuration::GameConfig LoadConfig(const std::filesystem::path& file, const std::string& overrides);

/// Throws ReplayError when `config` is not the tuning `replay` was recorded with.
void CheckConfig(const ReplayFile& replay, const Configuration::GameConfig& config);

/// Builds the replay's scene into `scene`: the match camera, the session with the match
/// controller on the recorded idle scene, and the driver of the recorded input; with `forWindow`
/// also the light, fog, sky and sound of the game's own scene. `config` and `replay` must outlive
/// the scene.
void BuildReplayScene(Engine::Scene& scene, const Configuration::GameConfig& config, const ReplayFile& replay,
                      bool forWindow);

/// Runs the frames of the replay's prelude but its last, with nothing in the scene: the scene is
/// built after them, so that its session sets the match up in the same frame as the recording's.
void RunPrelude(Engine::Application& app, const ReplayFile& replay);

/// The replay session of a scene built by BuildReplayScene, or nullptr.
ReplaySession* FindReplaySession(const Engine::Scene& scene);

/// How a headless replay went.
struct VerifyResult {
    bool Verified = false;
    std::optional<ReplayMismatch> Mismatch;
    std::uint32_t Frames = 0;
    /// Physics steps of the replay's own match (its last stretch).
    std::uint32_t Steps = 0;
    std::size_t Checks = 0;
    std::size_t Stretches = 1;
    /// The player's place in the replay (0: the player's match did not end).
    int Place = 0;
    /// One line for the player: "verified: ..." or where it went another way.
    std::string Describe() const;
};

/// Every frame of the replay, stretch after stretch: what its clock reads.
std::vector<ReplayFrame> AllFrames(const ReplayFile& replay);
/// Frames before the replay's own match (its last stretch) begins, the prelude's included.
std::size_t FramesBeforeLast(const ReplayFile& replay);

/// Plays `replay` headless on its own recorded clock, as fast as it runs, checking every state
/// hash, and stops at the first difference. Makes its own Engine::Application (none may be
/// running). `config` must be the recording's tuning (CheckConfig).
VerifyResult Verify(const ReplayFile& replay, const Configuration::GameConfig& config);

}  // namespace Quorvane::Replay
