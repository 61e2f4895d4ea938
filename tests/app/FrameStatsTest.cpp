#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/FrameStats.h"

namespace Quorvane::App {
namespace {

using namespace std::chrono_literals;

/// A run of `frames` frames whose lengths come from `length(i)`, marked as a pair run when
/// `paired` (with the screen on odd frames, as the launcher does).
template <typename Length>
std::string Printed(int frames, bool paired, Length length, std::function<int(int)> physicsSteps = [](int) { return 0; }) {
    const FrameStats::TimePoint start{};
    FrameStats stats(start);
    FrameStats::TimePoint at = start;
    for (int i = 0; i < frames; ++i) {
        const auto end = at + length(i);
        stats.Add(at, end, Engine::RenderStats{});
        // The interface draws 10 pictures and 40 triangles with the screen, 2 and 100 without.
        if (paired) stats.MarkPaired(i % 2 == 1, i % 2 == 1 ? 10 : 2, i % 2 == 1 ? 40 : 100, physicsSteps(i));
        at = end;
    }
    std::ostringstream out;
    stats.Print(out, "test", 540, 960);
    return out.str();
}

std::string PairedLine(const std::string& printed) {
    const auto from = printed.find("paired frames:");
    if (from == std::string::npos) return {};
    return printed.substr(from, printed.find('\n', from) - from);
}

TEST(FrameStatsTest, PairRunComparesTheFramesWithTheScreenToTheFramesWithoutIt) {
    // 5 ms without, 7 ms with: the overall median lies between and says nothing; the pair says +2.
    const std::string printed = Printed(300, true, [](int i) { return i % 2 == 1 ? 7ms : 5ms; });
    EXPECT_EQ(PairedLine(printed), "paired frames: median 5.00 ms without the screen, 7.00 ms with it: +2.00 ms; like for like: +2.00 ms "
                                   "(thirds of the run +2.00, +2.00, +2.00 ms)");
    EXPECT_NE(printed.find("the interface per frame: 10.0 pictures and 40 triangles with the screen, 2.0 and 100 without it"),
              std::string::npos)
        << printed;
}

TEST(FrameStatsTest, PairRunFollowsTheMachineSlowingDownInEachThird) {
    // The machine slows down by 3 ms in the last third; each third still compares like with like.
    const std::string printed = Printed(300, true, [](int i) {
        const auto slow = i >= 200 ? 3ms : 0ms;
        return (i % 2 == 1 ? 6ms : 5ms) + slow;
    });
    EXPECT_NE(PairedLine(printed).find("(thirds of the run +1.00, +1.00, +1.00 ms)"), std::string::npos) << printed;
}

TEST(FrameStatsTest, PairRunComparesFramesOfAsManyPhysicsStepsWithEachOther) {
    // A physics step adds 2 ms, the screen 1 ms; the steps fell in 70 % of the frames with the
    // screen and 30 % of those without. The medians of the halves differ by 3 ms; like for like, 1.
    const auto stepped = [](int i) {
        const int k = (i / 2) % 10;
        return (i % 2 == 1 ? k < 7 : k < 3) ? 1 : 0;
    };
    const std::string printed = Printed(1800, true, [&](int i) { return (i % 2 == 1 ? 6ms : 5ms) + (stepped(i) ? 2ms : 0ms); }, stepped);
    EXPECT_EQ(PairedLine(printed), "paired frames: median 5.00 ms without the screen, 8.00 ms with it: +3.00 ms; like for like: +1.00 ms "
                                   "(thirds of the run +1.00, +1.00, +1.00 ms)");
    EXPECT_NE(printed.find("frames with a physics step: 70 % with the screen, 30 % without it"), std::string::npos) << printed;
}

TEST(FrameStatsTest, AnOrdinaryRunPrintsNoPairs) {
    EXPECT_EQ(PairedLine(Printed(100, false, [](int) { return 5ms; })), "");
}

} // namespace
} // namespace Quorvane::App
