/*
 * Compares a running match with its recording, stretch by stretch. A setup closes the stretch
 * before it with a check and moves on, the bots' setup seeds the random generator, and fixed steps
 * bring a hash check at regular intervals. Check keeps the first difference and compares nothing
 * after it; Finish turns a recorded check never reached into a difference.
 */
#include "game/replay/ReplayFeed.h"

#include "engine/math/Random.h"
#include "game/replay/StateHash.h"

namespace Quorvane::Replay {

void ReplayFeed::OnSetup(const Core::Game& game, const Configuration::LevelInfo&) {
    if (started && !InLastStretch()) {
        // The stretch ends with the world as this setup finds it.
        Check(game);
        // Only after the check, which still reads the old stretch through current and the step
        // count that the reset below clears.
        ++current;
        nextCheck = 0;
    }
    started = true;
    timeline.Reset();
    inMatch = false;
}

void ReplayFeed::OnSetupBots(const Core::Game&, int, float) {
    timeline.NoteFrame();
    Engine::Random::SetState(Stretch().Seed);
    inMatch = true;
}

void ReplayFeed::OnFrame(const Core::Game&) { timeline.NoteFrame(); }

void ReplayFeed::OnFixedStep(const Core::Game& game) {
    timeline.NoteFrame();
    timeline.NoteStep();
    if (!left && timeline.Step() % StepsPerCheck == 0) Check(game);
}

void ReplayFeed::OnLeave(const Core::Game& game) {
    timeline.NoteFrame();
    if (!inMatch) return;
    inMatch = false;
    // Leaving an earlier stretch is not checked here: the setup that follows closes it.
    if (!InLastStretch() || left) return;
    Check(game);
    left = true;
}

void ReplayFeed::Check(const Core::Game& game) {
    if (mismatch) return;
    const ReplayMatch& stretch = Stretch();
    const std::uint64_t actual = StateHash(game);
    if (nextCheck >= stretch.Checks.size()) {
        mismatch = ReplayMismatch{current, timeline.Step(), 0, actual, false};
        return;
    }
    const ReplayCheck& expected = stretch.Checks[nextCheck];
    if (expected.Step != timeline.Step() || expected.Hash != actual) {
        // A check at another step means the stretch ended at another moment than recorded.
        mismatch = ReplayMismatch{current, timeline.Step(), expected.Step == timeline.Step() ? expected.Hash : 0,
                                  actual, false};
        return;
    }
    ++nextCheck;
    ++passed;
}

bool ReplayFeed::Verified() const {
    return !mismatch && InLastStretch() && nextCheck == Stretch().Checks.size();
}

void ReplayFeed::Finish() {
    if (mismatch) return;
    if (!InLastStretch() || nextCheck < Stretch().Checks.size()) {
        const ReplayMatch& stretch = Stretch();
        // Names the first check not reached, say step 300 when the replay stopped at 240. With
        // none left in this stretch, later stretches were never played and the current step is
        // given.
        const std::uint32_t step = nextCheck < stretch.Checks.size() ? stretch.Checks[nextCheck].Step : timeline.Step();
        mismatch = ReplayMismatch{current, step, nextCheck < stretch.Checks.size() ? stretch.Checks[nextCheck].Hash : 0,
                                  0, true};
    }
}

}  // namespace Quorvane::Replay
