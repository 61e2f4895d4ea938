#include "app/FrameStats.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include <fmt/format.h>
#include <sys/resource.h>

namespace Quorvane::App {

void FrameStats::Add(TimePoint frameBegin, TimePoint frameEnd, const Engine::RenderStats& drawn) {
    instanceSum += drawn.Instances;
    exposedSum += drawn.ExposedInstances;
    triangleSum += drawn.Triangles;
    shadowTriangleSum += drawn.ShadowTriangles;
    handoffSum += drawn.Handoffs;
    if (frameMs.empty()) firstFrameMs = std::chrono::duration<double, std::milli>(frameEnd - start).count();
    frameMs.push_back(std::chrono::duration<double, std::milli>(frameEnd - frameBegin).count());
    draws.push_back(drawn.DrawCalls);
    uiDrawSum += drawn.UiDrawCalls;
}

void FrameStats::MarkPaired(bool with, int uiPictures, int uiTriangles) {
    withScreen.resize(frameMs.size() - 1, false);
    withScreen.push_back(with);
    const int half = with ? 1 : 0;
    pictureSum[half] += uiPictures;
    uiTriangleSum[half] += uiTriangles;
    ++pairedFrames[half];
}

namespace {

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

/// The median with the screen minus the median without it, over frames [first, last).
double Added(const std::vector<double>& ms, const std::vector<bool>& with, std::size_t first, std::size_t last,
             double* without = nullptr, double* withIt = nullptr) {
    std::vector<double> a, b;
    for (std::size_t i = first; i < last && i < with.size(); ++i) (with[i] ? b : a).push_back(ms[i]);
    const double ma = Median(std::move(a)), mb = Median(std::move(b));
    if (without) *without = ma;
    if (withIt) *withIt = mb;
    return mb - ma;
}

} // namespace

void FrameStats::Print(std::ostream& out, const std::string& gl, int widthPixels, int heightPixels) const {
    if (frameMs.empty()) return;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const char* threads = std::getenv("LP_NUM_THREADS");
    const double meanDraws = std::accumulate(draws.begin(), draws.end(), 0.0) / static_cast<double>(draws.size());
    out << fmt::format("frames: {} at {}x{} on {}\n", frameMs.size(), widthPixels, heightPixels, gl)
        << fmt::format("LP_NUM_THREADS: {}\n", threads ? threads : "(unset: one per core)")
        << fmt::format("frame time: median {:.2f} ms, 99th percentile {:.2f} ms, worst {:.2f} ms\n", at(0.5), at(0.99),
                       sorted.back())
        << fmt::format("draw calls per frame: mean {:.1f}, most {}, of them the interface's {:.1f}\n", meanDraws,
                       *std::max_element(draws.begin(), draws.end()), uiDrawSum / static_cast<double>(draws.size()))
        << fmt::format("instances per frame: mean {:.0f}, of them drawn with their sides {:.0f}\n",
                       instanceSum / static_cast<double>(frameMs.size()), exposedSum / static_cast<double>(frameMs.size()))
        << fmt::format("triangles per frame: mean {:.0f}, of them for the blobs {:.0f}\n",
                       triangleSum / static_cast<double>(frameMs.size()), shadowTriangleSum / static_cast<double>(frameMs.size()))
        << fmt::format("handed to the rasterizer before the end of the frame: {:.1f} times per frame\n",
                       handoffSum / static_cast<double>(frameMs.size()))
        << fmt::format("first frame: {:.0f} ms after start\n", firstFrameMs);
    if (!withScreen.empty()) {
        double without = 0.0, with = 0.0;
        const double added = Added(frameMs, withScreen, 0, withScreen.size(), &without, &with);
        const std::size_t third = withScreen.size() / 3;
        out << fmt::format("paired frames: median {:.2f} ms without the screen, {:.2f} ms with it: {:+.2f} ms "
                           "(thirds of the run {:+.2f}, {:+.2f}, {:+.2f} ms)\n",
                           without, with, added, Added(frameMs, withScreen, 0, third),
                           Added(frameMs, withScreen, third, 2 * third),
                           Added(frameMs, withScreen, 2 * third, withScreen.size()));
        const auto mean = [&](const double (&sum)[2], int half) { return pairedFrames[half] > 0 ? sum[half] / pairedFrames[half] : 0.0; };
        out << fmt::format("the interface per frame: {:.1f} pictures and {:.0f} triangles with the screen, {:.1f} and {:.0f} without it\n",
                           mean(pictureSum, 1), mean(uiTriangleSum, 1), mean(pictureSum, 0), mean(uiTriangleSum, 0));
    }
    out
        << fmt::format("peak memory: {:.1f} MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}

} // namespace Quorvane::App
