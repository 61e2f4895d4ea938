#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "engine/platform/sdl/SdlPlatform.h"

namespace Quorvane::Replay {
struct ReplayMatch;
}

namespace Quorvane::App {

/// How to play a replay file.
struct ReplayRunOptions {
    std::filesystem::path File;
    /// The folder of the tuning asset the replay's tuning is read from.
    std::filesystem::path AssetFolder;
    /// Headless, as fast as it runs, checking every state hash (`--verify`, or `--headless`).
    bool Verify = false;
    /// The window (when not verifying).
    Engine::WindowOptions Window;
    /// Instead of watching: play `Frames` frames of the replay's match as fast as they go, write
    /// the last one to this PNG and close.
    std::optional<std::filesystem::path> Screenshot;
    int Frames = 0;
};

/// `quorvane --replay FILE`: reads the replay (a file that is not one, of another format version
/// or damaged is refused with its reason and exit code 1), loads the tuning it was recorded with
/// (another tuning is refused the same way), and plays it. Verifying prints one line and returns
/// 0 when every state hash equals the recording's, 4 at the first physics step that differs (the
/// line names it). In the window the match plays at the recorded pace with a "REPLAY" badge and
/// the window closes two seconds after its end (Esc earlier); a difference is logged.
int RunReplay(const ReplayRunOptions& options);

/// Seconds shown before the match starts, when the replay begins in the window.
inline constexpr double ReplayLeadInSeconds = 1.5;
/// Frames at the start of `last` (the stretch of the replay's match) that run without drawing,
/// like the stretches before it: the time in the menu (the store, its videos, popups, the
/// tutorial) until `ReplayLeadInSeconds` before the match started. None when it never started.
std::size_t IdleFramesBeforeMatch(const Replay::ReplayMatch& last);

}  // namespace Quorvane::App
