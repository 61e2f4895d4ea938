// Watching a match again starts a moment before the match started, not with the whole visit to
// the menu before it (the store, its videos, the popups, the tutorial): those frames run without
// drawing.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "app/ReplayRunner.h"
#include "game/replay/ReplayFile.h"

namespace Quorvane::App {
namespace {

/// `count` frames, the clock advancing `step` seconds a frame, with `gap` seconds more before
/// frame `gapAt` (a pause, a video); the match started in frame `startFrame` (counted from 1) if
/// at all, its bots set up a little earlier.
Replay::ReplayMatch Stretch(std::size_t count, std::optional<std::uint32_t> startFrame, std::size_t gapAt = 0,
                            double gap = 0.0) {
    Replay::ReplayMatch stretch;
    double now = 10.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (gapAt != 0 && i == gapAt) now += gap;
        stretch.Frames.push_back({now, false});
        now += 1.0 / 60.0;
    }
    stretch.Actions.push_back({3, Replay::ActionKind::SetSkin, "Taxi", false});
    if (startFrame) {
        stretch.Actions.push_back({*startFrame > 30 ? *startFrame - 30 : 1, Replay::ActionKind::SetupBots, {}, false});
        stretch.Actions.push_back({*startFrame, Replay::ActionKind::Start, {}, false});
    }
    return stretch;
}

TEST(ReplayLeadInTest, TheMenuBeforeTheMatchIsSkippedButForTheLeadIn) {
    struct Case {
        const char* name;
        Replay::ReplayMatch stretch;
        std::size_t idle;
    };
    const Case cases[] = {
        // Ten seconds in the menu: all but the last 1.5 s (90 frames) before the start in frame 600.
        {"ten seconds in the menu", Stretch(2000, 600), 509},
        // Play pressed at once: nothing to skip.
        {"play at once", Stretch(2000, 1), 0},
        {"play within the lead-in", Stretch(2000, 60), 0},
        // A minute-long video in the store, then play: skipped with the rest.
        {"a video in the store", Stretch(2000, 400, 100, 60.0), 309},
        // A stretch whose match never began, and a damaged frame number: shown from the start.
        {"no match", Stretch(2000, std::nullopt), 0},
        {"setup past the frames", Stretch(100, 500), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdleFramesBeforeMatch(c.stretch), c.idle);
    }
}

}  // namespace
}  // namespace Quorvane::App
