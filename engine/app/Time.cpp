/*
 * Keeps the current times in one static state that the getters read and the frame loop overwrites.
 * Between BeginFixedStep and EndFixedStep, GameTime and DeltaTime answer with the fixed-step
 * values; the other getters ignore that mode.
 */
#include "engine/app/Time.h"

namespace Engine {
namespace {

struct TimeState {
    double gameTime = 0.0;
    double fixedTime = 0.0;
    double realTime = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float fixedDelta = Time::DefaultFixedDeltaTime;
    float scale = 1.0f;
    std::int64_t frames = 0;
    bool inFixed = false;
};

// A function-local static is built on first use, so static initializers elsewhere can already call
// Time.
TimeState& S() {
    static TimeState s;
    return s;
}

} // namespace

double Time::GameTime() { return S().inFixed ? S().fixedTime : S().gameTime; }
float Time::DeltaTime() { return S().inFixed ? S().fixedDelta : S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
float Time::FixedDeltaTime() { return S().fixedDelta; }
float Time::TimeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = scale < 0.0f ? 0.0f : scale; }
double Time::RealTime() { return S().realTime; }
std::int64_t Time::FrameCount() { return S().frames; }
bool Time::InFixedStep() { return S().inFixed; }

void Time::BeginFrame(double realSeconds, double realDelta, double gameDelta) {
    auto& s = S();
    s.realTime = realSeconds;
    s.unscaledDelta = static_cast<float>(realDelta);
    s.delta = static_cast<float>(gameDelta);
    // Adds the double, not the rounded float in `delta`, so rounding does not pile up.
    s.gameTime += gameDelta;
    ++s.frames;
}

void Time::BeginFixedStep(double fixedTime) {
    S().fixedTime = fixedTime;
    S().inFixed = true;
}

void Time::EndFixedStep() { S().inFixed = false; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN values leave the previous step in place.
    if (seconds > 0.0f) S().fixedDelta = seconds;
}

void Time::Reset() { S() = TimeState{}; }

} // namespace Engine
