#pragma once

#include <chrono>

namespace Engine {

/// Where the frame loop reads real time from.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the clock was made.
    virtual double Now() = 0;
    /// Called at the start of each frame with the frame length the loop aims for.
    virtual void BeginFrame(double targetFrameSeconds) { (void)targetFrameSeconds; }
    /// Waits until `Now()` reaches `seconds` (frame pacing). A virtual clock does not wait.
    virtual void SleepUntil(double seconds) { (void)seconds; }
};

/// The wall clock, with sleeping for frame pacing.
class RealClock final : public Clock {
public:
    RealClock() : start(std::chrono::steady_clock::now()) {}
    double Now() override;
    void SleepUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point start;
};

/// A clock that advances by exactly one target frame per frame: headless runs and tests are
/// repeatable and never wait.
class VirtualClock final : public Clock {
public:
    double Now() override { return now; }
    void BeginFrame(double targetFrameSeconds) override { now += targetFrameSeconds; }
    /// Moves time on by hand (tests that need an uneven frame).
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0.0;
};

} // namespace Engine
