#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/SmallBlocks.h"

namespace Engine {

class Component;

/// Book-keeping of one running routine, shared by its component and its handles.
struct RoutineState {
    std::coroutine_handle<> frame;
    Component* owner = nullptr;
    /// Inside a resume of this routine right now (it may be asking to stop itself).
    bool running = false;
    bool stopRequested = false;
    bool Finished() const { return !frame; }
    /// Destroys the frame, or (when it is running) as soon as it suspends.
    void Stop();
};

/// A coroutine owned by a component (`Component::StartRoutine`): its first step runs at once,
/// later steps are resumed by the frame loop (at most once per frame for frame waits), and it is
/// stopped when the component is disabled or destroyed. Inside, `co_await NextFrame()`,
/// `WaitSeconds(s)`, `WaitUntil(...)`, `EndOfFrame()`, a `Task`, or another `Routine` (which then
/// runs as part of this one).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Frames come from the small blocks: effects and rockets start routines all through play.
        static void* operator new(std::size_t bytes) { return SmallBlocks::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { SmallBlocks::Free(frame, bytes); }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) return p.continuation; // a nested routine: back to its parent
                if (RoutineState* s = p.state) {
                    s->frame = nullptr;
                    s->running = false;
                }
                // Nothing touches a finished frame again; the owner forgets its state lazily.
                h.destroy();
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        /// Every await inside a routine first checks whether the routine was asked to stop while it
        /// ran; if so it parks instead of waiting, and the frame is destroyed at the next tick.
        template <typename A>
        auto await_transform(A&& awaitable);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    /// Hands the frame over (to the component that runs it).
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, nullptr); }

    /// Awaiting a routine runs it inside the awaiting one, which continues when it ends.
    struct NestedAwaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            // The child belongs to the same routine: stopping the parent stops it too.
            if constexpr (std::is_same_v<P, promise_type>) child.promise().state = parent.promise().state;
            return child;
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() & { return {handle}; }
    NestedAwaiter operator co_await() && { return {handle}; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

/// Refers to a routine started by a component; outlives it safely.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const {
        auto s = state.lock();
        return s && !s->Finished() && !s->stopRequested;
    }
    void Stop() const {
        if (auto s = state.lock()) s->Stop();
    }
    explicit operator bool() const { return IsRunning(); }

private:
    std::weak_ptr<RoutineState> state;
};

namespace detail {

template <typename A>
decltype(auto) GetAwaiter(A&& a) {
    if constexpr (requires { std::forward<A>(a).operator co_await(); })
        return std::forward<A>(a).operator co_await();
    else
        return std::forward<A>(a);
}

/// Destroys a routine's frame at the next tick; for a routine that asked to stop while it ran.
void DestroyRoutineFrameLater(std::coroutine_handle<> frame);

template <typename Inner>
struct StopAwareAwaiter {
    Inner inner;
    RoutineState* state;
    bool await_ready() { return !(state && state->stopRequested) && inner.await_ready(); }
    template <typename P>
    auto await_suspend(std::coroutine_handle<P> h) {
        using R = decltype(inner.await_suspend(h));
        if (state) state->running = false;
        if (state && state->stopRequested) {
            // Park without waiting on anything; the whole routine (from its outermost frame) is
            // destroyed at the next tick.
            if (state->frame) DestroyRoutineFrameLater(std::exchange(state->frame, nullptr));
            if constexpr (std::is_same_v<R, bool>)
                return true;
            else if constexpr (std::is_void_v<R>)
                return;
            else
                return static_cast<std::coroutine_handle<>>(std::noop_coroutine());
        } else {
            return inner.await_suspend(h);
        }
    }
    decltype(auto) await_resume() {
        if (state) state->running = true;
        return inner.await_resume();
    }
};

} // namespace detail

template <typename A>
auto Routine::promise_type::await_transform(A&& awaitable) {
    // Keeps a reference when the awaitable is its own awaiter (it lives in the co_await
    // expression, which spans the suspension), and owns the awaiter when one was made for it.
    using Got = decltype(detail::GetAwaiter(std::forward<A>(awaitable)));
    return detail::StopAwareAwaiter<Got>{detail::GetAwaiter(std::forward<A>(awaitable)), state};
}

} // namespace Engine
