#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace Engine {

class Application;

/// What a window backend plugs into the frame loop. Headless runs use none: then nothing is
/// drawn or heard and everything else runs the same.
class FramePlatform {
public:
    virtual ~FramePlatform() = default;
    /// Feeds window, touch, key and pad events to Input (and focus changes to the application).
    virtual void PollEvents(Application& app) { (void)app; }
    virtual void Render(Scene& scene) { (void)scene; }
    /// Called by `Application::Run` instead of a frame while the application is paused: waits
    /// (a while at most) for the next event, handles it as PollEvents does, and draws `scene`
    /// again only when the window needs it. A platform without events returns at once.
    virtual void WaitWhilePaused(Application& app, Scene& scene) {
        (void)app;
        (void)scene;
    }
    virtual void UpdateAudio(Scene& scene, float realDeltaSeconds) {
        (void)scene;
        (void)realDeltaSeconds;
    }
};

/// The frame loop. Every frame, in this order:
///   1. input (platform events, then Input::BeginFrame)
///   2. Start of components enabled since the last frame
///   3. fixed steps of 0.02 s while game time is ahead of physics time (at most 1/3 s of game
///      time per frame); each: FixedUpdate, fixed-step callbacks, scene systems (physics step,
///      contact and trigger reports)
///   4. Update
///   5. routines and tasks resumed (posted main-thread work, timers, frame and time waits)
///   6. LateUpdate
///   7. deferred destruction, then a pending scene load
///   8. the scene systems' PreRender (the user interface's layout and draw lists), render, then
///      end-of-frame waits
///   9. audio
class Application {
public:
    /// With no clock, a virtual clock: each frame lasts exactly 1 / target frame rate.
    explicit Application(std::unique_ptr<Clock> clock = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    Scene& GetScene() { return *scene; }

    /// Scene recipes by name; `LoadScene` builds one in place of the current scene.
    static void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    static bool HasScene(const std::string& name);
    /// Replaces the current scene: at the end of the frame when called inside one, else at once.
    /// An unknown name logs an error and changes nothing.
    void LoadScene(const std::string& name);

    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate; }

    void SetPlatform(FramePlatform* platform) { this->platform = platform; }

    void RunFrame();
    /// How many fixed (physics) steps the last frame ran: 0 on most frames at high frame rates.
    int FixedStepsLastFrame() const { return fixedStepsLastFrame; }
    void RunFrames(int count);
    /// Runs frames until `condition` holds (checked after each frame) or `maxFrames` ran.
    /// Returns whether the condition held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    /// Runs frames until Quit(). While paused no frame runs: the platform waits for events and
    /// redraws only when the window needs it. Returns the exit code.
    int Run();
    void Quit(int exitCode = 0);
    /// False once Quit was called (long-running routines check it).
    bool IsRunning() const { return running; }

    /// The app went to the background (true) or came back (false): components hear
    /// OnApplicationPause, and game time stands still while paused.
    void SetPaused(bool paused);
    bool Paused() const { return paused; }

    /// Raised once per frame right after input, before any game hook.
    Event<> FrameStarted;

private:
    void SwapScene();

    std::unique_ptr<Clock> clock;
    std::unique_ptr<Scene> scene;
    FramePlatform* platform = nullptr;
    int targetFrameRate = 60;
    double lastFrameStart = -1.0;
    double fixedTime = 0.0;
    int fixedStepsLastFrame = 0;
    bool inFrame = false;
    bool running = true;
    bool paused = false;
    int exitCode = 0;
    std::string pendingScene;
};

} // namespace Engine
