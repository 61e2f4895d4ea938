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
    /// Marks the frame just added as one of a pair run (`--ui-bench-paired`): drawn with the
    /// benchmark screen or without it, alternately within one run, so both sets see the same
    /// game and the same state of the machine; with what the interface drew (its steady parts'
    /// pictures and its triangles) and how many physics steps the frame ran. The screen's cost is
    /// the median with it minus the median without it; "like for like" compares frames of as many
    /// physics steps only, weighted by how many frames ran that many (a physics step costs about as
    /// much as the screen, and the frames' own lengths decide where the steps fall).
    void MarkPaired(bool withScreen, int uiPictures, int uiTriangles, int physicsSteps);
    /// One line per figure, as the benchmarks' README records them.
    void Print(std::ostream& out, const std::string& gl, int widthPixels, int heightPixels) const;

private:
    TimePoint start;
    double firstFrameMs = 0.0;
    std::vector<double> frameMs;
    std::vector<int> draws;
    /// For a pair run, whether each frame had the screen (empty otherwise).
    std::vector<bool> withScreen;
    std::vector<int> steps;
    /// Pictures and triangles of the interface, summed over the frames with the screen [1] and
    /// without it [0].
    double pictureSum[2]{0.0, 0.0}, uiTriangleSum[2]{0.0, 0.0};
    int pairedFrames[2]{0, 0};
    double instanceSum = 0.0;
    double exposedSum = 0.0;
    double triangleSum = 0.0;
    double shadowTriangleSum = 0.0;
    double handoffSum = 0.0;
    double uiDrawSum = 0.0;
};

} // namespace Quorvane::App
