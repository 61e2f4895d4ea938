#include "engine/tasks/Scheduler.h"

#include <algorithm>

#include "engine/app/Time.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Game time is a sum of frame lengths; a deadline within a nanosecond of it counts as reached,
// so that 30 frames of 1/30 s finish a one-second wait in the 30th frame.
constexpr double TimeSlack = 1e-9;

} // namespace

Scheduler& Scheduler::Main() {
    static Scheduler scheduler;
    // Routines wait here all through play: room for a busy match from the start.
    static const bool reserved = (scheduler.waiters.reserve(256), true);
    (void)reserved;
    return scheduler;
}

void Scheduler::Add(Waiter& w) {
    w.frameRegistered = Time::FrameCount();
    w.tickRegistered = tickSerial;
    w.index = waiters.size();
    waiters.push_back(&w);
}

void Scheduler::Remove(Waiter& w) {
    if (!w.Registered()) return;
    if (w.index < waiters.size() && waiters[w.index] == &w) {
        waiters[w.index] = nullptr;
        ++emptySlots;
    }
    w.index = Waiter::NotRegistered;
}

void Scheduler::AddTimer(double gameTime, std::function<void()> callback) {
    timers.push_back({gameTime, timerOrder++, std::move(callback)});
}

void Scheduler::Post(std::function<void()> work) {
    std::lock_guard lock(postedMutex);
    posted.push_back(std::move(work));
}

bool Scheduler::IsDue(const Waiter& w, bool endOfFrame) const {
    if (w.cancelled) return true;
    switch (w.kind) {
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::NextFrame: return !endOfFrame && w.frameRegistered < Time::FrameCount();
    case WaitKind::GameSeconds: return !endOfFrame && Time::GameTime() + TimeSlack >= w.due;
    case WaitKind::RealSeconds: return !endOfFrame && Time::RealTime() + TimeSlack >= w.due;
    case WaitKind::Until: return !endOfFrame && w.predicate && w.predicate();
    }
    return false;
}

void Scheduler::Tick() {
    {
        std::lock_guard lock(postedMutex);
        runningPosted.swap(posted);
    }
    for (auto& work : runningPosted) work();
    runningPosted.clear();

    if (!timers.empty()) {
        double now = Time::GameTime() + TimeSlack;
        // Fire in due order; callbacks may add timers, which wait for a later tick.
        std::vector<Timer> due;
        for (auto it = timers.begin(); it != timers.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = timers.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (auto& t : due) t.callback();
    }
    RunWaiters(false);
}

void Scheduler::TickEndOfFrame() { RunWaiters(true); }

void Scheduler::RunWaiters(bool endOfFrame) {
    const std::uint64_t serial = ++tickSerial;
    const std::size_t count = waiters.size();
    for (std::size_t i = 0; i < count && i < waiters.size(); ++i) {
        Waiter* w = waiters[i];
        if (!w || w->tickRegistered >= serial) continue;
        if (!IsDue(*w, endOfFrame)) continue;
        waiters[i] = nullptr;
        ++emptySlots;
        w->index = Waiter::NotRegistered;
        // Resuming may destroy the frame that holds `w`: touch nothing of it afterwards.
        w->handle.resume();
    }
    if (emptySlots > 0 && emptySlots * 2 >= waiters.size()) Compact();
}

void Scheduler::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < waiters.size(); ++i) {
        if (Waiter* w = waiters[i]) {
            w->index = out;
            waiters[out++] = w;
        }
    }
    waiters.resize(out);
    emptySlots = 0;
}

std::size_t Scheduler::WaitingCount() const { return waiters.size() - emptySlots; }

void Scheduler::Reset() {
    for (Waiter* w : waiters)
        if (w) w->index = Waiter::NotRegistered;
    waiters.clear();
    emptySlots = 0;
    timers.clear();
    std::lock_guard lock(postedMutex);
    posted.clear();
}

} // namespace Engine
