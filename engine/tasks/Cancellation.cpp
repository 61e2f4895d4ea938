/*
 * Firing sets a flag in the state shared by a source and its tokens, then runs the registered
 * callbacks; delayed firing goes through the main scheduler's timers.
 */
#include "engine/tasks/Cancellation.h"

#include "engine/app/Time.h"
#include "engine/tasks/Scheduler.h"

namespace Engine {

void detail::CancellationState::Cancel() {
    if (cancelled) return;
    cancelled = true;
    // Emptying the list before the loop lets a callback register or unregister without disturbing
    // the iteration.
    auto toCall = std::move(callbacks);
    callbacks.clear();
    for (auto& [id, callback] : toCall) callback();
}

std::uint64_t CancellationToken::Register(std::function<void()> callback) const {
    if (!state) return 0;
    if (state->cancelled) {
        callback();
        return 0;
    }
    // Ids start at 1, so 0 can mean nothing was registered.
    std::uint64_t id = state->nextId++;
    state->callbacks.emplace_back(id, std::move(callback));
    return id;
}

void CancellationToken::Unregister(std::uint64_t id) const {
    if (!state || id == 0) return;
    std::erase_if(state->callbacks, [id](const auto& entry) { return entry.first == id; });
}

CancellationTokenSource::CancellationTokenSource() : state(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() { state->Cancel(); }

void CancellationTokenSource::CancelAfter(float gameSeconds) {
    // Weak, so a pending timer does not keep the state alive.
    std::weak_ptr<detail::CancellationState> weak = state;
    Scheduler::Main().AddTimer(Time::GameTime() + gameSeconds, [weak] {
        if (auto s = weak.lock()) s->Cancel();
    });
}

} // namespace Engine
