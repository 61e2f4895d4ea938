#pragma once

#include <string>

union SDL_Event;

namespace Engine {
class Application;
class SdlPlatform;
}  // namespace Engine

namespace Quorvane::App {

class TuningReloader;

/// The developer build's overlay (`-DQUORVANE_DEV_TOOLS=ON`), drawn with Dear ImGui over the
/// match: F1 opens and closes it. It shows the frame's and the physics' figures, lists the tuning
/// asset's numbers and switches to edit live, and reloads `game_config.json` when it changes on
/// disk; every edit and reload is checked as at start-up, and a broken one is shown with its field
/// while the running values stay. While it is open it takes the mouse and keys it is used with.
class DevOverlay {
public:
    /// `platform`, `app` and `reloader` must outlive the overlay. Hooks itself into the platform.
    DevOverlay(Engine::SdlPlatform& platform, Engine::Application& app, TuningReloader& reloader);
    /// Opens or closes it, as F1 does.
    void SetOpen(bool value) { open = value; }
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

private:
    bool HandleEvent(const SDL_Event& event);
    void Draw(int widthPixels, int heightPixels);
    void DrawFigures();
    void DrawTuning();

    Engine::SdlPlatform& platform;
    Engine::Application& app;
    TuningReloader& reloader;
    bool open = false;
    int framesToPoll = 0;
    std::string filter;
    double averageFrameMs = 0.0;
};

}  // namespace Quorvane::App
