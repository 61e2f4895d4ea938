/*
 * Tracks live task coroutine frames, which promises add on construction and remove on destruction,
 * so shutdown can destroy those still suspended. It also holds the main thread's id, which decides
 * whether switching to that thread suspends.
 */
#include "engine/tasks/Task.h"

#include <thread>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"

namespace Engine {
namespace {

struct FrameHash {
    std::size_t operator()(std::coroutine_handle<> h) const noexcept {
        return std::hash<void*>()(h.address());
    }
};

// Only membership matters here (never the order), so a hash set is fine.
std::unordered_set<std::coroutine_handle<>, FrameHash>& Frames() {
    static std::unordered_set<std::coroutine_handle<>, FrameHash> frames;
    return frames;
}

bool shuttingDown = false;
// Holds the thread that ran static initialisation until SetMainThread replaces it.
std::thread::id mainThread = std::this_thread::get_id();

} // namespace

void detail::TrackTaskFrame(std::coroutine_handle<> frame) { Frames().insert(frame); }
void detail::UntrackTaskFrame(std::coroutine_handle<> frame) { Frames().erase(frame); }
bool detail::ShuttingDownTasks() { return shuttingDown; }

void detail::ReportUnobservedFailure(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Task failed: {}", e.what());
    } catch (...) {
        Log::Error("Task failed with an unknown error");
    }
}

// A firing token makes the await throw, which ends the task as cancelled.
Task<> Delay(float seconds, CancellationToken token) { co_await WaitSeconds(seconds, std::move(token)); }

Task<> WaitUntilTask(std::function<bool()> predicate, CancellationToken token) {
    co_await WaitUntil(std::move(predicate), std::move(token));
}

void DestroySuspendedTasks() {
    // While this is set, finishing tasks resume no waiters, whose frames may already be gone.
    shuttingDown = true;
    while (!Frames().empty()) {
        // Destroying a frame can add or remove others, so begin is read afresh each time. The
        // promise's own untracking then finds nothing to erase.
        auto frame = *Frames().begin();
        Frames().erase(Frames().begin());
        frame.destroy();
    }
    shuttingDown = false;
}

std::size_t LiveTaskFrames() { return Frames().size(); }

bool SwitchToMainThreadAwaiter::await_ready() const noexcept { return IsMainThread(); }
void SetMainThread() { mainThread = std::this_thread::get_id(); }
bool IsMainThread() { return std::this_thread::get_id() == mainThread; }

} // namespace Engine
