#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tasks/Cancellation.h"

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Canceled, Faulted };

namespace detail {

/// Every task coroutine frame alive, so the frame loop can destroy the ones still suspended
/// when it shuts down (a task that waits for ever must not leak).
void TrackTaskFrame(std::coroutine_handle<> frame);
void UntrackTaskFrame(std::coroutine_handle<> frame);
void ReportUnobservedFailure(std::exception_ptr error);
/// True while DestroySuspendedTasks runs: completions then wake nobody.
bool ShuttingDownTasks();

template <typename T>
using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

/// The result side of a task, shared by the coroutine, its awaiters and WhenAny.
template <typename T>
struct TaskState {
    TaskStatus status = TaskStatus::Pending;
    std::optional<StoredValue<T>> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> continuations;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::uint64_t nextCallback = 1;
    bool observed = false;

    bool Done() const { return status != TaskStatus::Pending; }

    void Finish(TaskStatus s) {
        status = s;
        if (s == TaskStatus::Faulted && continuations.empty() && callbacks.empty() && !observed)
            ReportUnobservedFailure(error);
        // Run what waits on us; each may add or remove others, so take the lists first.
        auto toResume = std::move(continuations);
        continuations.clear();
        auto toCall = std::move(callbacks);
        callbacks.clear();
        if (ShuttingDownTasks()) return;
        for (auto h : toResume) h.resume();
        for (auto& [id, cb] : toCall) cb();
    }

    void SetValue(StoredValue<T> v) {
        if (Done()) return;
        value.emplace(std::move(v));
        Finish(TaskStatus::Succeeded);
    }
    void SetCanceled() {
        if (!Done()) Finish(TaskStatus::Canceled);
    }
    void SetError(std::exception_ptr e) {
        if (Done()) return;
        error = std::move(e);
        Finish(TaskStatus::Faulted);
    }
    void SetFromCurrentException() {
        try {
            throw;
        } catch (const OperationCanceledException&) {
            SetCanceled();
        } catch (...) {
            SetError(std::current_exception());
        }
    }

    std::uint64_t OnDone(std::function<void()> cb) {
        if (Done()) {
            cb();
            return 0;
        }
        std::uint64_t id = nextCallback++;
        callbacks.emplace_back(id, std::move(cb));
        return id;
    }
};

} // namespace detail

template <typename T>
class Task;

namespace detail {

template <typename T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            // Free the frame first, then wake whoever waits: they may run for a long time.
            std::shared_ptr<TaskState<T>> s = h.promise().state;
            h.destroy();
            (void)s;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { pendingException = std::current_exception(); }

    std::exception_ptr pendingException;
};

} // namespace detail

/// An asynchronous operation with a result, on C++20 coroutines. Starts running when called
/// (up to its first suspension); its waits resume on the main thread's frame loop. Awaiting a
/// task gives its result, rethrows its failure, or throws OperationCanceledException when it was
/// cancelled. Copies share one result. A task nobody awaits runs to its end on its own.
template <typename T = void>
class Task {
public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::TaskPromiseBase<T> {
        promise_type() { detail::TrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
        ~promise_type() {
            detail::UntrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this));
            // Completion happens here, after the frame's locals are gone, so a continuation
            // never runs inside a half-destroyed frame.
            auto s = this->state;
            if (!s->Done()) {
                if (this->pendingException) {
                    try {
                        std::rethrow_exception(this->pendingException);
                    } catch (...) {
                        s->SetFromCurrentException();
                    }
                } else if (hasValue) {
                    s->SetValue(std::move(*result));
                } else {
                    // Destroyed while suspended (shutdown): counts as cancelled.
                    s->SetCanceled();
                }
            }
        }
        Task get_return_object() { return Task(this->state); }

        template <typename V>
        void return_value(V&& v)
            requires(!std::is_void_v<T>)
        {
            result.emplace(std::forward<V>(v));
            hasValue = true;
        }

        std::optional<detail::StoredValue<T>> result;
        bool hasValue = false;
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state(std::move(s)) {}

    bool Valid() const { return static_cast<bool>(state); }
    TaskStatus Status() const { return state ? state->status : TaskStatus::Pending; }
    bool IsCompleted() const { return state && state->Done(); }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    /// The value of a task that succeeded. Precondition: Status() == Succeeded.
    const detail::StoredValue<T>& Result() const { return *state->value; }
    /// Runs `callback` once the task is done (at once if it is).
    void OnCompleted(std::function<void()> callback) const { state->OnDone(std::move(callback)); }
    /// Lets the task run on unobserved; a failure is logged as an error.
    void Forget() const {}
    const std::shared_ptr<State>& SharedState() const { return state; }

    struct Awaiter {
        std::shared_ptr<State> state;
        std::coroutine_handle<> waiting;
        bool registered = false;

        Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            // The waiting frame is being destroyed (a stopped routine): stop waiting.
            if (registered && state && !state->Done())
                std::erase(state->continuations, waiting);
        }
        bool await_ready() const { return state->Done(); }
        void await_suspend(std::coroutine_handle<> h) {
            waiting = h;
            registered = true;
            state->continuations.push_back(h);
        }
        auto await_resume() {
            registered = false;
            state->observed = true;
            switch (state->status) {
            case TaskStatus::Canceled: throw OperationCanceledException();
            case TaskStatus::Faulted: std::rethrow_exception(state->error);
            default: break;
            }
            if constexpr (!std::is_void_v<T>) return detail::StoredValue<T>(*state->value);
        }
    };
    Awaiter operator co_await() const { return Awaiter(state); }

private:
    std::shared_ptr<State> state;
};

template <>
struct Task<void>::promise_type : detail::TaskPromiseBase<void> {
    promise_type() { detail::TrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
    ~promise_type() {
        detail::UntrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this));
        auto s = this->state;
        if (s->Done()) return;
        if (pendingException) {
            try {
                std::rethrow_exception(pendingException);
            } catch (...) {
                s->SetFromCurrentException();
            }
        } else if (returned) {
            s->SetValue(std::monostate{});
        } else {
            s->SetCanceled();
        }
    }
    Task get_return_object() { return Task(this->state); }
    void return_void() { returned = true; }
    bool returned = false;
};

/// A task whose result is set by code rather than by a coroutine (callbacks from SDKs, HTTP).
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state); }
    bool IsDone() const { return state->Done(); }
    template <typename V = detail::StoredValue<T>>
    bool TrySetResult(V&& v = {}) {
        if (state->Done()) return false;
        state->SetValue(detail::StoredValue<T>(std::forward<V>(v)));
        return true;
    }
    bool TrySetCanceled() {
        if (state->Done()) return false;
        state->SetCanceled();
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (state->Done()) return false;
        state->SetError(std::move(e));
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state;
};

/// The outcome of WhenAny: which task finished first (0 or 1) and its result.
template <typename A, typename B>
struct FirstOf {
    int winner = -1;
    std::optional<detail::StoredValue<A>> first;
    std::optional<detail::StoredValue<B>> second;
};

/// Finishes when the first of two tasks finishes, with which one and its result; the other keeps
/// running and is ignored. If the first to finish failed or was cancelled, so does this.
template <typename A, typename B>
Task<FirstOf<A, B>> WhenAny(Task<A> a, Task<B> b) {
    TaskCompletionSource<FirstOf<A, B>> done;
    auto sa = a.SharedState();
    auto sb = b.SharedState();
    auto settle = [done](int index, auto& s) mutable {
        if (done.IsDone()) return;
        s->observed = true;
        if (s->status == TaskStatus::Canceled) {
            done.TrySetCanceled();
        } else if (s->status == TaskStatus::Faulted) {
            done.TrySetException(s->error);
        } else {
            FirstOf<A, B> r;
            r.winner = index;
            if constexpr (std::is_same_v<std::decay_t<decltype(*s)>, detail::TaskState<A>>) {
                if (index == 0) r.first = *s->value;
            }
            if constexpr (std::is_same_v<std::decay_t<decltype(*s)>, detail::TaskState<B>>) {
                if (index == 1) r.second = *s->value;
            }
            done.TrySetResult(std::move(r));
        }
    };
    // The callbacks live in the tasks' own states: they must not own those states too, or a task
    // that never finishes would keep itself alive for ever.
    std::weak_ptr<detail::TaskState<A>> wa = sa;
    std::weak_ptr<detail::TaskState<B>> wb = sb;
    sa->OnDone([settle, wa]() mutable {
        if (auto s = wa.lock()) settle(0, s);
    });
    sb->OnDone([settle, wb]() mutable {
        if (auto s = wb.lock()) settle(1, s);
    });
    return done.GetTask();
}

/// Waits for `task` but gives up when `token` fires: then throws OperationCanceledException.
/// The task itself keeps running.
template <typename T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
    if (!token.CanBeCanceled() || task.IsCompleted()) return task;
    TaskCompletionSource<T> done;
    auto s = task.SharedState();
    std::uint64_t reg = token.Register([done]() mutable { done.TrySetCanceled(); });
    std::weak_ptr<detail::TaskState<T>> weak = s;
    s->OnDone([done, weak, token, reg]() mutable {
        token.Unregister(reg);
        auto s = weak.lock();
        if (!s) return;
        s->observed = true;
        if (s->status == TaskStatus::Succeeded)
            done.TrySetResult(*s->value);
        else if (s->status == TaskStatus::Canceled)
            done.TrySetCanceled();
        else
            done.TrySetException(s->error);
    });
    return done.GetTask();
}

/// Awaits `task` without throwing on cancellation: true when it was cancelled.
template <typename T>
Task<bool> SuppressCancellationThrow(Task<T> task) {
    try {
        co_await task;
        co_return false;
    } catch (const OperationCanceledException&) {
        co_return true;
    }
}

/// A task that finishes after `seconds` of game time (or throws when `token` fires first).
Task<> Delay(float seconds, CancellationToken token = {});
/// A task that finishes once `predicate` holds (checked once per frame).
Task<> WaitUntilTask(std::function<bool()> predicate, CancellationToken token = {});

/// Destroys every task frame still suspended (shutdown and tests). Their tasks end as cancelled.
void DestroySuspendedTasks();
std::size_t LiveTaskFrames();

} // namespace Engine
