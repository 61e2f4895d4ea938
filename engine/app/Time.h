#pragma once

#include <cstdint>

namespace Engine {

/// The clock the game reads: written by the frame loop, read everywhere (main thread).
/// Inside a fixed step, `DeltaTime()` is the fixed step and `GameTime()` the fixed-step time,
/// as game code written for a physics step expects.
class Time {
public:
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    /// A frame never advances game time by more than this, however long it took.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    /// Seconds of game time since start (scaled).
    static double GameTime();
    /// Game seconds of the current frame (or of the current fixed step inside one).
    static float DeltaTime();
    /// Real seconds of the current frame, ignoring the time scale.
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    /// 0 freezes game time (fixed steps stop, game-time waits hold); 2 runs it twice as fast.
    static void SetTimeScale(float scale);
    /// Seconds since start on the real (or virtual) clock, ignoring the time scale.
    static double RealTime();
    static std::int64_t FrameCount();
    static bool InFixedStep();

    // ---- Written by the frame loop. ----
    static void BeginFrame(double realSeconds, double realDelta, double gameDelta);
    static void BeginFixedStep(double fixedTime);
    static void EndFixedStep();
    static void SetFixedDeltaTime(float seconds);
    /// Back to time zero, frame zero, scale 1 (a new Application does this).
    static void Reset();
};

} // namespace Engine
