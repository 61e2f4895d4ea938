/*
 * Runs coroutine tasks against an Application whose frames are stepped by hand, so a wait ends
 * after a known number of frames and not after real time. A test starts a task, runs a counted
 * number of frames and then reads the task's status or result. Frame counts sit just under or just
 * over a deadline to show which side of it an effect falls on. Sources of completion other than
 * the clock, such as a token, a completion source or a posted callback, are fired between those
 * runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"

using namespace Engine;

namespace {

class TaskTest : public ::testing::Test {
protected:
    Application app;
};

// The parameters are taken by value because the coroutine keeps its own copies across the
// suspension. A reference to a caller's temporary would dangle by the time the wait ends.
Task<int> ValueAfter(float seconds, int value, CancellationToken token = {}) {
    co_await WaitSeconds(seconds, token);
    co_return value;
}

Task<std::string> TextAfterFrames(int frames, std::string text) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return text;
}

} // namespace

TEST_F(TaskTest, AwaitingATaskGivesItsResult) {
    int got = 0;
    // The lambda has a name because a coroutine reaches its captures through the closure object. A
    // temporary closure would be gone before the task resumes and writes to got.
    auto outer = [&]() -> Task<> { got = co_await ValueAfter(0.5f, 42); };
    Task<> t = outer();
    EXPECT_FALSE(t.IsCompleted());
    // Half a second is 30 frames of 1/60 s; the 31st leaves room for rounding.
    app.RunFrames(31);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
}

struct FirstOfCase {
    const char* name;
    float firstSeconds;
    int secondFrames;
    int expectedWinner;
};

class WhenAnyTest : public TaskTest, public ::testing::WithParamInterface<FirstOfCase> {};

TEST_P(WhenAnyTest, ReportsWhichFinishedFirstAndItsResult) {
    const auto& c = GetParam();
    Task<FirstOf<int, std::string>> any = WhenAny(ValueAfter(c.firstSeconds, 7), TextAfterFrames(c.secondFrames, "pong"));
    app.RunUntil([&] { return any.IsCompleted(); }, 200);
    ASSERT_EQ(any.Status(), TaskStatus::Succeeded);
    const auto& r = any.Result();
    EXPECT_EQ(r.winner, c.expectedWinner);
    if (c.expectedWinner == 0) {
        EXPECT_EQ(r.first, 7);
        EXPECT_FALSE(r.second.has_value());
    } else {
        EXPECT_EQ(r.second, std::string("pong"));
        EXPECT_FALSE(r.first.has_value());
    }
}

// The gaps are wide so that rounding cannot swap the winner: 0.1 s is about 6 frames against 30,
// and 1.0 s is about 60 frames against 3.
INSTANTIATE_TEST_SUITE_P(Cases, WhenAnyTest,
                         ::testing::Values(FirstOfCase{"first_wins", 0.1f, 30, 0},
                                           FirstOfCase{"second_wins", 1.0f, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// No frame is run here, so the result has to be ready by the time WhenAny returns.
TEST_F(TaskTest, WhenAnyOfAnAlreadyFinishedTaskCompletesAtOnce) {
    TaskCompletionSource<int> done;
    done.TrySetResult(5);
    auto any = WhenAny(done.GetTask(), ValueAfter(10.0f, 1));
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result().winner, 0);
    EXPECT_EQ(any.Result().first, 5);
}

TEST_F(TaskTest, CancellationAfterGameTimeEndsTheWait) {
    CancellationTokenSource cts;
    cts.CancelAfter(1.0f);
    Task<int> t = ValueAfter(5.0f, 1, cts.Token());
    // The cancellation is due after 60 frames: 59 stop just short of it and 61 are past it. The
    // wait itself would need 300, so only the token can have ended it.
    app.RunFrames(59);
    EXPECT_FALSE(t.IsCompleted());
    app.RunFrames(2);
    EXPECT_EQ(t.Status(), TaskStatus::Canceled);
}

TEST_F(TaskTest, CancellationFollowsGameTimeNotRealTime) {
    CancellationTokenSource cts;
    cts.CancelAfter(0.5f);
    Task<int> t = ValueAfter(5.0f, 1, cts.Token());
    Time::SetTimeScale(0.0f);
    // At scale 1 these 120 frames would be 2 s, four times the delay before cancellation.
    app.RunFrames(120);
    EXPECT_FALSE(t.IsCompleted()) << "time stands still at scale 0";
    Time::SetTimeScale(1.0f);
    app.RunFrames(31);
    EXPECT_TRUE(t.IsCanceled());
}

TEST_F(TaskTest, CancellationWhenAnObjectIsDestroyed) {
    GameObject& popup = app.GetScene().CreateObject("popup");
    bool finished = false;
    bool cancelled = false;
    auto waitForIt = [&](CancellationToken token) -> Task<> {
        try {
            co_await WaitSeconds(100.0f, token);
            finished = true;
        } catch (const OperationCanceledException&) {
            cancelled = true;
        }
    };
    Task<> t = waitForIt(popup.DestroyCancellationToken());
    app.RunFrames(2);
    app.GetScene().Destroy(popup);
    app.RunFrames(2);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(finished);
    EXPECT_EQ(t.Status(), TaskStatus::Succeeded) << "the task caught its cancellation";
}

TEST_F(TaskTest, WithCancellationGivesUpWithoutStoppingTheTask) {
    CancellationTokenSource cts;
    Task<int> slow = ValueAfter(2.0f, 9);
    Task<int> guarded = WithCancellation(slow, cts.Token());
    Task<bool> quiet = SuppressCancellationThrow(guarded);
    app.RunFrames(10);
    cts.Cancel();
    // No frame passes between Cancel and these checks: the cancellation reaches both wrappers
    // inside the call.
    EXPECT_TRUE(guarded.IsCanceled());
    ASSERT_TRUE(quiet.IsCompleted());
    EXPECT_TRUE(quiet.Result());
    // The slow task needs 120 frames in all and gets 130, counting the 10 before the cancellation.
    app.RunFrames(120);
    EXPECT_EQ(slow.Status(), TaskStatus::Succeeded);
}

TEST_F(TaskTest, WorkFromAnotherThreadRunsOnTheMainThread) {
    std::atomic<bool> ranOnMain{false};
    TaskCompletionSource<int> result;
    std::thread worker([&] {
        Scheduler::Main().Post([&] {
            ranOnMain = IsMainThread();
            result.TrySetResult(3);
        });
    });
    // Joining first makes sure the callback has been posted, so an unfinished result can only mean
    // that it has not run yet.
    worker.join();
    EXPECT_FALSE(result.IsDone()) << "posted work waits for the frame loop";
    app.RunFrame();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(result.GetTask().Result(), 3);
}

TEST_F(TaskTest, AFailureNobodyAwaitsIsLogged) {
    // The capture has to exist before the frames in which the task throws.
    LogCapture log;
    auto failing = []() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("probe failed");
    };
    Task<> t = failing();
    app.RunFrames(2);
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "probe failed"));
}

TEST_F(TaskTest, AwaitingAFailedTaskRethrows) {
    std::string caught;
    auto failing = []() -> Task<int> {
        co_await NextFrame();
        throw std::runtime_error("bad");
    };
    auto outer = [&]() -> Task<> {
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    Task<> t = outer();
    app.RunFrames(2);
    EXPECT_EQ(caught, "bad");
}

// A plain TEST, not the fixture, so that the application can end with the inner scope while the
// counts are read after it.
TEST(TaskShutdownTest, TasksStillWaitingAreFreedWithTheApplication) {
    {
        Application app;
        Task<int> forever = ValueAfter(1e9f, 1);
        app.RunFrames(2);
        EXPECT_GE(LiveTaskFrames(), 1u);
    }
    EXPECT_EQ(LiveTaskFrames(), 0u);
    EXPECT_EQ(Scheduler::Main().WaitingCount(), 0u);
}

TEST_F(TaskTest, WatchingATaskThatNeverEndsDoesNotKeepItAlive) {
    // A weak pointer sees the shared state without owning it. It expires only if neither the guard
    // nor the WhenAny left an owner behind, for instance in a cycle of callbacks.
    std::weak_ptr<detail::TaskState<int>> watched;
    {
        TaskCompletionSource<int> never;
        watched = never.GetTask().SharedState();
        CancellationTokenSource cts;
        Task<int> guarded = WithCancellation(never.GetTask(), cts.Token());
        auto any = WhenAny(never.GetTask(), never.GetTask());
        EXPECT_FALSE(any.IsCompleted());
    }
    EXPECT_TRUE(watched.expired());
}
