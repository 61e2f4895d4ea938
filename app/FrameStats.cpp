/*
 * Collects figures for each drawn frame and prints a summary of them at the end of a run. Add
 * appends one frame; in a pair run MarkPaired then labels that same frame, so it must follow its
 * Add directly. The frame times, screen marks and step counts are parallel lists indexed by frame,
 * which the helpers split into groups and compare by median. Print only reads what was gathered,
 * and adds the paired lines when at least one frame was marked.
 */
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
    // Must be tested before the push below, since an empty list is what identifies the first
    // frame. Its time counts from the start of the process, not from the frame's own beginning.
    if (frameMs.empty()) firstFrameMs = std::chrono::duration<double, std::milli>(frameEnd - start).count();
    frameMs.push_back(std::chrono::duration<double, std::milli>(frameEnd - frameBegin).count());
    draws.push_back(drawn.DrawCalls);
    uiDrawSum += drawn.UiDrawCalls;
}

void FrameStats::MarkPaired(bool with, int uiPictures, int uiTriangles, int physicsSteps) {
    // Needs at least one added frame, or the size minus one would wrap round. Earlier frames that
    // were never marked are filled in as without the screen: if the 11th frame is the first one
    // marked, ten entries are padded and the push makes eleven, level with frameMs.
    withScreen.resize(frameMs.size() - 1, false);
    withScreen.push_back(with);
    steps.resize(frameMs.size() - 1, 0);
    // Two or more steps share one group, which matches the groups 0 to 2 that AddedLikeForLike
    // walks through.
    steps.push_back(std::min(physicsSteps, 2));
    const int half = with ? 1 : 0;
    pictureSum[half] += uiPictures;
    uiTriangleSum[half] += uiTriangles;
    ++pairedFrames[half];
}

namespace {

// Takes a copy because nth_element reorders its input. For an even count it returns the upper of
// the two middle values: 1, 2, 3, 4 gives 3. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

/// The median with the screen minus the median without it, over frames [first, last) that ran
/// `physicsSteps` steps (any number: -1).
double Added(const std::vector<double>& ms, const std::vector<bool>& with, const std::vector<int>& steps, std::size_t first,
             std::size_t last, int physicsSteps, double* without = nullptr, double* withIt = nullptr, std::size_t* count = nullptr) {
    // Frames without the screen go to a, frames with it to b.
    std::vector<double> a, b;
    for (std::size_t i = first; i < last && i < with.size(); ++i)
        if (physicsSteps < 0 || steps[i] == physicsSteps) (with[i] ? b : a).push_back(ms[i]);
    // A median of a handful of frames says little (frames of two steps are rare): such a group
    // is left out of the like-for-like figure.
    constexpr std::size_t Enough = 50;
    // Counted before the vectors are moved away below. Both sides must reach the threshold: 60 and
    // 70 frames give 130, but 49 and 400 give 0.
    if (count) *count = a.size() < Enough || b.size() < Enough ? 0 : a.size() + b.size();
    const double ma = Median(std::move(a)), mb = Median(std::move(b));
    if (without) *without = ma;
    if (withIt) *withIt = mb;
    // An empty side has median 0, so the difference means something only when both sides hold
    // frames; the like-for-like sum gives such a group no weight.
    return mb - ma;
}

/// Like for like: the difference within frames of as many physics steps (none, one, more),
/// weighted by their numbers.
double AddedLikeForLike(const std::vector<double>& ms, const std::vector<bool>& with, const std::vector<int>& steps,
                        std::size_t first, std::size_t last) {
    double sum = 0.0;
    std::size_t frames = 0;
    for (int s = 0; s <= 2; ++s) {
        std::size_t count = 0;
        const double added = Added(ms, with, steps, first, last, s, nullptr, nullptr, &count);
        // For example, +2 ms over 300 frames and +1 ms over 100 frames give 700 / 400 = 1.75 ms. A
        // group with count 0 drops out of both sums.
        sum += added * static_cast<double>(count);
        frames += count;
    }
    return frames > 0 ? sum / static_cast<double>(frames) : 0.0;
}

} // namespace

void FrameStats::Print(std::ostream& out, const std::string& gl, int widthPixels, int heightPixels) const {
    // Everything below divides by the frame count or indexes the sorted list, so an empty run
    // prints nothing.
    if (frameMs.empty()) return;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    // Rounds the position down without interpolating: of 200 frames, the 99th percentile is the
    // entry at index 197 and the median the one at 99.
    const auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The thread count of Mesa's software rasterizer; getenv returns null when it is unset, which
    // the output spells out.
    const char* threads = std::getenv("LP_NUM_THREADS");
    // The 0.0 makes accumulate add in double; an integer start would sum in int.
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
        const double added = Added(frameMs, withScreen, steps, 0, withScreen.size(), -1, &without, &with);
        // Separate figures for each third show whether the difference drifts during the run. The
        // last third takes the remainder: 100 frames split into 33, 33 and 34.
        const std::size_t n = withScreen.size(), third = n / 3;
        out << fmt::format("paired frames: median {:.2f} ms without the screen, {:.2f} ms with it: {:+.2f} ms; like for like: {:+.2f} ms "
                           "(thirds of the run {:+.2f}, {:+.2f}, {:+.2f} ms)\n",
                           without, with, added, AddedLikeForLike(frameMs, withScreen, steps, 0, n),
                           AddedLikeForLike(frameMs, withScreen, steps, 0, third),
                           AddedLikeForLike(frameMs, withScreen, steps, third, 2 * third),
                           AddedLikeForLike(frameMs, withScreen, steps, 2 * third, n));
        // How the physics steps fell: frames with one, in each half.
        std::size_t stepped[2]{0, 0}, total[2]{0, 0};
        for (std::size_t i = 0; i < n; ++i) {
            ++total[withScreen[i] ? 1 : 0];
            if (steps[i] > 0) ++stepped[withScreen[i] ? 1 : 0];
        }
        // Index 1 is with the screen, 0 without. Both lambdas return 0 for a half with no frames
        // instead of dividing by zero.
        const auto share = [&](int half) { return total[half] > 0 ? 100.0 * static_cast<double>(stepped[half]) / static_cast<double>(total[half]) : 0.0; };
        const auto mean = [&](const double (&sum)[2], int half) { return pairedFrames[half] > 0 ? sum[half] / pairedFrames[half] : 0.0; };
        out << fmt::format("frames with a physics step: {:.0f} % with the screen, {:.0f} % without it\n", share(1), share(0))
            << fmt::format("the interface per frame: {:.1f} pictures and {:.0f} triangles with the screen, {:.1f} and {:.0f} without it\n",
                           mean(pictureSum, 1), mean(uiTriangleSum, 1), mean(pictureSum, 0), mean(uiTriangleSum, 0));
    }
    // Linux reports ru_maxrss in kilobytes, so one division by 1024 gives megabytes.
    out
        << fmt::format("peak memory: {:.1f} MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}

} // namespace Quorvane::App
