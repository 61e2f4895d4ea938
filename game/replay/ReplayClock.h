#pragma once

#include <cstddef>
#include <vector>

#include "engine/app/Clock.h"
#include "game/replay/ReplayFile.h"

namespace Quorvane::Replay {

/// The frame loop's clock during a replay: each frame reads what the recording's clock read in
/// the same frame, and stands paused where the recording did, so every frame advances the game by
/// exactly the same time. Past the last recorded frame it goes on by regular frames.
class ReplayClock final : public Engine::Clock {
public:
    explicit ReplayClock(std::vector<ReplayFrame> frames, double frameStep);

    double Now() override { return now; }
    void BeginFrame(double targetFrameSeconds) override;

    /// Frames begun so far.
    std::size_t FramesBegun() const { return next; }
    bool Finished() const { return next >= frames.size(); }

private:
    std::vector<ReplayFrame> frames;
    double frameStep;
    std::size_t next = 0;
    double now = 0.0;
};

}  // namespace Quorvane::Replay
