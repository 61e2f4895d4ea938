#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace Quorvane::App {

/// Frame times of a windowed run, for the benchmark figures: median and 99th percentile, draw
/// calls, time from the start of the process to the end of the first frame, peak memory.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    explicit FrameStats(TimePoint processStart) : start(processStart) {}

    /// One frame: its draw calls, instances (of them drawn with their sides), triangles sent (of
    /// them for the blobs).
    void Add(TimePoint frameBegin, TimePoint frameEnd, int drawCalls, int instances, int exposedInstances, int triangles,
             int shadowTriangles);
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
};

} // namespace Quorvane::App
