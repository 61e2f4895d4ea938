#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Thrown out of an await whose cancellation token fired. A task that ends with it counts as
/// cancelled, not failed, and is never logged as an error.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled"; }
};

namespace detail {
struct CancellationState {
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    void Cancel();
};
} // namespace detail

/// Tells an asynchronous operation that it should stop. A default token never fires.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state && state->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(state); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    /// Calls `callback` when the token fires (at once when it already has). Returns an id for
    /// `Unregister`, or 0 when the token can never fire or already fired.
    std::uint64_t Register(std::function<void()> callback) const;
    void Unregister(std::uint64_t id) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state;
};

/// Makes tokens and fires them, now or after a span of game time.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationToken Token() const { return CancellationToken(state); }
    bool IsCancellationRequested() const { return state->cancelled; }
    /// Fires the tokens now; callbacks run before this returns. A second call does nothing.
    void Cancel();
    /// Fires the tokens once `gameSeconds` of game time have passed (checked once per frame).
    void CancelAfter(float gameSeconds);

private:
    std::shared_ptr<detail::CancellationState> state;
};

} // namespace Engine
