/*
 * Drives the game one frame at a time: each frame reads the clock, then passes control to input,
 * the current scene, the shared scheduler and, when there is one, the platform. Run, RunFrames and
 * RunUntil are loops around the same frame routine and stop once Quit has cleared the running
 * flag. Scene changes go through a pending name, so a load asked for during a frame's updates
 * waits until they are over. Time, Input and the main scheduler are shared state that constructing
 * an application resets.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <map>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

namespace Engine {
namespace {

Application* currentApplication = nullptr;

// A function-local static is built on first use, so scenes can be registered from static
// initialisers in other files whatever their order.
std::map<std::string, std::function<void(Scene&)>>& SceneRecipes() {
    static std::map<std::string, std::function<void(Scene&)>> recipes;
    return recipes;
}

} // namespace

Application::Application(std::unique_ptr<Clock> c)
    : clock(c ? std::move(c) : std::make_unique<VirtualClock>()), scene(std::make_unique<Scene>("Empty")) {
    Time::Reset();
    Scheduler::Main().Reset();
    Input::Reset();
    SetMainThread();
    Scene::SetCurrent(scene.get());
    currentApplication = this;
}

Application::~Application() {
    // Objects first (their routines stop with them), then tasks still waiting on the loop.
    scene.reset();
    DestroySuspendedTasks();
    Scheduler::Main().Reset();
    // An application constructed later has already taken this pointer and keeps it.
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::Current() { return currentApplication; }

void Application::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    SceneRecipes()[name] = std::move(build);
}

bool Application::HasScene(const std::string& name) { return SceneRecipes().count(name) > 0; }

void Application::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene \"{}\" is not registered", name);
        return;
    }
    // A second request in the same frame overwrites the first, so one swap happens, to the last
    // name given.
    pendingScene = name;
    if (!inFrame) SwapScene();
}

void Application::SwapScene() {
    if (pendingScene.empty()) return;
    std::string name = std::exchange(pendingScene, std::string());
    // The old scene goes completely (OnDisable, OnDestroy) before the new one is built.
    scene.reset();
    scene = std::make_unique<Scene>(name);
    Scene::SetCurrent(scene.get());
    SceneRecipes()[name](*scene);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // The lower bound keeps the divisions by this rate valid: 0 becomes 1.
    targetFrameRate = std::clamp(framesPerSecond, 1, 1000);
}

void Application::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    // The time spent paused is no frame's time: the first frame after it lasts one frame.
    if (!paused) lastFrameStart = -1.0;
    scene->SendApplicationPause(value);
}

void Application::RunFrame() {
    const double target = 1.0 / targetFrameRate;
    clock->BeginFrame(target);
    const double now = clock->Now();
    // With no previous frame to measure from, the target length stands in: 1/60 s at the default
    // rate.
    const double realDelta = lastFrameStart < 0.0 ? target : now - lastFrameStart;
    lastFrameStart = now;
    inFrame = true;

    // 1. Input.
    if (platform) platform->PollEvents(*this);
    Input::BeginFrame();
    const double clamped = std::min(realDelta, static_cast<double>(Time::MaximumDeltaTime));
    const double gameDelta = paused ? 0.0 : clamped * Time::TimeScale();
    Time::BeginFrame(now, realDelta, gameDelta);
    FrameStarted.Raise();

    // 2. Start.
    scene->RunPendingStarts();

    // 3. Fixed steps: physics catches up with game time in whole steps.
    const double fixedDelta = Time::FixedDeltaTime();
    fixedStepsLastFrame = 0;
    // Leftover game time carries over: with 0.02 s steps, physics at 0.02 and game time at 0.05,
    // one step runs to 0.04 and 0.01 waits. The small tolerance keeps rounding from delaying a
    // step that is exactly due.
    while (fixedTime + fixedDelta <= Time::GameTime() + 1e-9) {
        fixedTime += fixedDelta;
        ++fixedStepsLastFrame;
        Time::BeginFixedStep(fixedTime);
        scene->RunFixedStep(static_cast<float>(fixedDelta));
        Time::EndFixedStep();
    }

    // 4-6. Update, routines, LateUpdate.
    scene->RunUpdate();
    Scheduler::Main().Tick();
    scene->RunLateUpdate();

    // 7. Deferred destruction, then a scene load asked for during the frame.
    scene->RunDestructions(Time::GameTime());
    inFrame = false;
    // A scene built here is laid out and rendered in this same frame, before its first Start or
    // Update.
    SwapScene();

    // 8. Layout and draw lists, render and end-of-frame waits. 9. Audio.
    scene->RunPreRender();
    if (platform) platform->Render(*scene);
    Scheduler::Main().TickEndOfFrame();
    if (platform) platform->UpdateAudio(*scene, static_cast<float>(realDelta));
}

void Application::RunFrames(int count) {
    for (int i = 0; i < count && running; ++i) RunFrame();
}

bool Application::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames && running; ++i) {
        RunFrame();
        if (condition()) return true;
    }
    // Covers a zero frame count or an early Quit. After a full run without success the condition
    // is evaluated once more, so it should tolerate an extra call.
    return condition();
}

int Application::Run() {
    while (running) {
        if (paused && platform) {
            platform->WaitWhilePaused(*this, *scene);
            continue;
        }
        const double frameStart = clock->Now();
        RunFrame();
        // Measured from the frame's start, so work counts towards the period: 10 ms of work at 60
        // frames per second leaves about 6.7 ms to sleep.
        clock->SleepUntil(frameStart + 1.0 / targetFrameRate);
    }
    return exitCode;
}

void Application::Quit(int code) {
    running = false;
    exitCode = code;
}

} // namespace Engine
