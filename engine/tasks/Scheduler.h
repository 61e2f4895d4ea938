#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/tasks/Cancellation.h"

namespace Engine {

/// Resumes suspended routines and tasks on the main thread's frame loop. The frame loop calls
/// `Tick` once per frame after Update and `TickEndOfFrame` after rendering. Work finished on other
/// threads comes back through `Post`. Waits in game time follow the time scale.
class Scheduler {
public:
    enum class WaitKind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

    /// One suspended coroutine waiting for a condition. Lives inside the awaiter, in the coroutine
    /// frame; the awaiter unregisters it if the frame is destroyed first.
    struct Waiter {
        WaitKind kind = WaitKind::NextFrame;
        std::coroutine_handle<> handle;
        double due = 0.0;
        std::function<bool()> predicate;
        std::int64_t frameRegistered = 0;
        std::uint64_t tickRegistered = 0;
        bool cancelled = false;
        std::size_t index = NotRegistered;
        CancellationToken token;
        std::uint64_t tokenRegistration = 0;

        static constexpr std::size_t NotRegistered = static_cast<std::size_t>(-1);
        bool Registered() const { return index != NotRegistered; }
    };

    static Scheduler& Main();

    void Add(Waiter& waiter);
    void Remove(Waiter& waiter);
    /// Calls `callback` on the main thread once game time reaches `gameTime` (checked in Tick).
    void AddTimer(double gameTime, std::function<void()> callback);
    /// Thread-safe: runs `work` on the main thread at the start of the next Tick.
    void Post(std::function<void()> work);

    /// Runs posted work, due timers, then every waiter whose condition holds, in the order they
    /// began waiting. A coroutine that waits again during a tick is not resumed twice in it.
    void Tick();
    void TickEndOfFrame();

    std::size_t WaitingCount() const;
    /// Forgets every waiter, timer and posted work without resuming anything (tests, shutdown).
    void Reset();

private:
    void RunWaiters(bool endOfFrame);
    bool IsDue(const Waiter& w, bool endOfFrame) const;
    void Compact();

    std::vector<Waiter*> waiters;
    std::size_t emptySlots = 0;
    std::uint64_t tickSerial = 1;
    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> callback;
    };
    std::vector<Timer> timers;
    std::uint64_t timerOrder = 0;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> runningPosted;
};

} // namespace Engine
