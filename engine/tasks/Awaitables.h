#pragma once

#include <coroutine>
#include <functional>

#include "engine/app/Time.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Scheduler.h"

namespace Engine {

/// Awaiter that parks a coroutine in the main scheduler until its condition holds. With a
/// cancellation token, a firing token resumes it at the next tick and the await throws
/// `OperationCanceledException`.
class WaitAwaiter {
public:
    WaitAwaiter(Scheduler::WaitKind kind, double due, std::function<bool()> predicate, CancellationToken token) {
        waiter.kind = kind;
        waiter.due = due;
        waiter.predicate = std::move(predicate);
        waiter.token = std::move(token);
    }
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;
    ~WaitAwaiter() {
        if (waiter.tokenRegistration) waiter.token.Unregister(waiter.tokenRegistration);
        Scheduler::Main().Remove(waiter);
    }

    bool await_ready() {
        if (waiter.token.IsCancellationRequested()) {
            waiter.cancelled = true;
            return true;
        }
        switch (waiter.kind) {
        case Scheduler::WaitKind::Until: return waiter.predicate && waiter.predicate();
        default: return false;
        }
    }
    void await_suspend(std::coroutine_handle<> h) {
        waiter.handle = h;
        Scheduler::Main().Add(waiter);
        if (waiter.token.CanBeCanceled()) {
            Scheduler::Waiter* w = &waiter;
            waiter.tokenRegistration = waiter.token.Register([w] { w->cancelled = true; });
        }
    }
    void await_resume() {
        if (waiter.tokenRegistration) {
            waiter.token.Unregister(waiter.tokenRegistration);
            waiter.tokenRegistration = 0;
        }
        if (waiter.cancelled) throw OperationCanceledException();
    }

private:
    Scheduler::Waiter waiter;
};

/// Resumes in the next frame's routine pass.
inline WaitAwaiter NextFrame(CancellationToken token = {}) {
    return WaitAwaiter(Scheduler::WaitKind::NextFrame, 0.0, nullptr, std::move(token));
}

/// Resumes after this frame has been rendered.
inline WaitAwaiter EndOfFrame(CancellationToken token = {}) {
    return WaitAwaiter(Scheduler::WaitKind::EndOfFrame, 0.0, nullptr, std::move(token));
}

/// Resumes in the first routine pass at which `seconds` of game time have passed (the time scale
/// applies: at scale 0 it never resumes, at 2 it resumes twice as soon in real time). Always
/// suspends, so even a wait of 0 takes until the next routine pass.
inline WaitAwaiter WaitSeconds(float seconds, CancellationToken token = {}) {
    return WaitAwaiter(Scheduler::WaitKind::GameSeconds, Time::GameTime() + seconds, nullptr, std::move(token));
}

/// Like WaitSeconds, in real (unscaled) time.
inline WaitAwaiter WaitRealSeconds(float seconds, CancellationToken token = {}) {
    return WaitAwaiter(Scheduler::WaitKind::RealSeconds, Time::RealTime() + seconds, nullptr, std::move(token));
}

/// Finishes at once when `predicate` holds, otherwise checks it once per frame.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
    return WaitAwaiter(Scheduler::WaitKind::Until, 0.0, std::move(predicate), std::move(token));
}

/// Continues on the main thread: from another thread, at the next tick; already there, at once.
class SwitchToMainThreadAwaiter {
public:
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h) const {
        Scheduler::Main().Post([h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};
inline SwitchToMainThreadAwaiter SwitchToMainThread() { return {}; }

/// Marks the calling thread as the main thread (the frame loop does this at start-up).
void SetMainThread();
bool IsMainThread();

} // namespace Engine
