#pragma once

#include <cstdint>

#include "engine/app/Time.h"

namespace Quorvane::Replay {

/// Counts the frames and physics steps of a match from the setup of its idle scene, the same way
/// in the recording and in the replay: a frame counts once something of the match happens in it
/// (its first physics step or the match controller's update), a step when the match controller's
/// physics step runs. Frame and step 1 are the first ones after the setup.
class MatchTimeline {
public:
    std::uint32_t Frame() const { return frame; }
    std::uint32_t Step() const { return step; }

    /// The idle scene was set up in the frame now running (or before the first frame).
    void Reset() {
        frame = 0;
        step = 0;
        lastFrameCount = Engine::Time::FrameCount();
    }
    /// True when this is the first call in a new frame; the frame is then counted.
    bool NoteFrame() {
        if (Engine::Time::FrameCount() == lastFrameCount) return false;
        lastFrameCount = Engine::Time::FrameCount();
        ++frame;
        return true;
    }
    void NoteStep() { ++step; }

private:
    std::uint32_t frame = 0;
    std::uint32_t step = 0;
    std::int64_t lastFrameCount = 0;
};

}  // namespace Quorvane::Replay
