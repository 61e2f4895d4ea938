#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/gl/GlRenderer.h"

namespace Quorvane::App {

/// Frame times of a windowed run, for the benchmark figures: median and 99th percentile, draw
/// calls, time from the start of the process to the end of the first frame, peak memory.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    explicit FrameStats(TimePoint processStart) : start(processStart) {}

    /// One frame: when it began and ended, and what the renderer says it drew (draw calls,
    /// instances, triangles, hand-offs to the rasterizer).
    void Add(TimePoint frameBegin, TimePoint frameEnd, const Engine::RenderStats& drawn);
    /// One line per figure, as the benchmarks' README records them.
    void Print(std::ostream& out, const std::string& gl, int widthPixels, int heightPixels) const;

private:
    TimePoint start;
    double firstFrameMs = 0.0;
    std::vector<double> frameMs;
    std::vector<int> draws;
    double instanceSum = 0.0;
    double exposedSum = 0.0;
    double triangleSum = 0.0;
    double shadowTriangleSum = 0.0;
    double handoffSum = 0.0;
    double uiDrawSum = 0.0;
};

} // namespace Quorvane::App
