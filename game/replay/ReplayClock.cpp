/*
 * Feeds recorded frame times to the frame loop: BeginFrame takes the next reading and pause flag,
 * and once the recording runs out it adds a fixed step, unpaused.
 */
#include "game/replay/ReplayClock.h"

#include "engine/app/Application.h"

namespace Quorvane::Replay {

ReplayClock::ReplayClock(std::vector<ReplayFrame> recorded, double step) : frames(std::move(recorded)), frameStep(step) {}

void ReplayClock::BeginFrame(double targetFrameSeconds) {
    (void)targetFrameSeconds;
    bool paused = false;
    if (next < frames.size()) {
        now = frames[next].Now;
        paused = frames[next].Paused;
    } else {
        now += frameStep;
    }
    ++next;
    if (Engine::Application* app = Engine::Application::Current()) app->SetPaused(paused);
}

}  // namespace Quorvane::Replay
