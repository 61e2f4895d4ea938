/*
 * Checks routines, coroutines that a component starts and the scheduler resumes frame by frame.
 * StartRoutine runs a routine up to its first wait at once; each later frame resumes those whose
 * wait is over. A routine ends with its component or object, or through its handle. Waits in game
 * time follow the time scale, waits in real time do not. The time scale is shared by the whole
 * program, so tests that change it set it back to 1.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

using namespace Engine;

namespace {

class Runner : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    Application app;
    Runner& runner = app.GetScene().CreateObject("runner").AddComponent<Runner>();
};

// Counts before it waits, so after n frames the counter stands at n + 1. The routine keeps just
// the pointer, so the int has to outlive its last step.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

Routine WaitThenMark(float seconds, bool* done) {
    co_await WaitSeconds(seconds);
    *done = true;
}

} // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    int counter = 0;
    runner.StartRoutine(CountFrames(&counter));
    EXPECT_EQ(counter, 1);
    app.RunFrames(5);
    // One step at the start and one for each of the 5 frames.
    EXPECT_EQ(counter, 6);
}

TEST_F(RoutineTest, StopsWhenItsComponentIsDisabledOrItsObjectDeactivated) {
    int counter = 0;
    RoutineHandle handle = runner.StartRoutine(CountFrames(&counter));
    app.RunFrames(2);
    runner.SetEnabled(false);
    EXPECT_FALSE(handle.IsRunning());
    runner.SetEnabled(true);
    app.RunFrames(3);
    EXPECT_EQ(counter, 3) << "re-enabling does not restart a stopped routine";

    handle = runner.StartRoutine(CountFrames(&counter));
    runner.GetGameObject().SetActive(false);
    app.RunFrames(3);
    // The new routine's first step raised the count from 3 to 4; deactivation then stopped it
    // before a frame could resume it.
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(Scheduler::Main().WaitingCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDestroyed) {
    int counter = 0;
    RoutineHandle handle = runner.StartRoutine(CountFrames(&counter));
    app.GetScene().Destroy(runner.GetGameObject());
    app.RunFrames(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(counter, 2) << "it still runs in the frame of the Destroy call";
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnComponentEndsCleanly) {
    struct SelfStopper : Component {
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame();
            ++steps;
            SetEnabled(false); // stops this very routine while it runs
            // The routine runs on to this wait after being stopped and is not resumed from it, so
            // the third step is not reached and steps stays at 2.
            co_await NextFrame();
            ++steps;
        }
    };
    auto& s = app.GetScene().CreateObject("s").AddComponent<SelfStopper>();
    s.StartRoutine(s.Run());
    app.RunFrames(4);
    EXPECT_EQ(s.steps, 2);
}

TEST_F(RoutineTest, AHandleStopsItAndNestedRoutinesRunInline) {
    int inner = 0;
    std::vector<int> order;
    // The captures live in the lambda object, not in the coroutine, so outer is kept in a variable
    // that outlasts the routine.
    auto outer = [&]() -> Routine {
        order.push_back(1);
        // This unnamed lambda lives until the co_await expression ends, which is after the inner
        // routine has finished.
        co_await [&]() -> Routine {
            order.push_back(2);
            co_await NextFrame();
            order.push_back(3);
        }();
        order.push_back(4);
        co_await CountFrames(&inner);
    };
    RoutineHandle h = runner.StartRoutine(outer());
    app.RunFrames(1);
    // 1 and 2 were added at the start. The single frame resumes the inner routine, and the outer
    // one carries on in that same frame up to the first count of inner.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    app.RunFrames(2);
    EXPECT_EQ(inner, 3);
    // Stopping the outer routine also stops the nested one it is waiting for.
    h.Stop();
    app.RunFrames(2);
    EXPECT_EQ(inner, 3);
    EXPECT_FALSE(h.IsRunning());
}

struct ScaleCase {
    float timeScale;
    // A negative value means that the wait never ends.
    int framesBeforeDone; // at 60 frames per real second, for a 1 s game-time wait
};

// RoutineTest is already a GoogleTest fixture, so only the parameter interface is added to it.
class GameTimeWaitTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(GameTimeWaitTest, FollowsTheTimeScale) {
    Time::SetTimeScale(GetParam().timeScale);
    bool done = false;
    runner.StartRoutine(WaitThenMark(1.0f, &done));
    int frames = 0;
    // The limit ends the loop at time scale 0, where done stays false.
    while (!done && frames < 200) {
        app.RunFrame();
        ++frames;
    }
    if (GetParam().framesBeforeDone < 0)
        EXPECT_FALSE(done);
    else
        EXPECT_EQ(frames, GetParam().framesBeforeDone);
    Time::SetTimeScale(1.0f);
}

// A frame is 1/60 s of real time, so one game second takes 60 frames at scale 1 and 30 at scale 2.
INSTANTIATE_TEST_SUITE_P(Scales, GameTimeWaitTest,
                         ::testing::Values(ScaleCase{1.0f, 60}, ScaleCase{2.0f, 30}, ScaleCase{0.0f, -1}));

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
    Time::SetTimeScale(0.0f);
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitRealSeconds(0.5f);
        done = true;
    };
    runner.StartRoutine(r());
    // Half a second is 30 frames; one more allows for rounding.
    app.RunFrames(31);
    EXPECT_TRUE(done);
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    int checks = 0;
    bool flag = false;
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return flag;
        });
        done = true;
    };
    runner.StartRoutine(r());
    app.RunFrames(3);
    EXPECT_EQ(checks, 4); // once at the await, then once per frame
    flag = true;
    app.RunFrame();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentIsRefused) {
    runner.SetEnabled(false);
    int counter = 0;
    LogCapture log;
    RoutineHandle h = runner.StartRoutine(CountFrames(&counter));
    EXPECT_FALSE(h.IsRunning());
    // Calling CountFrames makes the routine without running its body, so a refused start leaves
    // the counter at 0.
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the component is inactive"));
}
