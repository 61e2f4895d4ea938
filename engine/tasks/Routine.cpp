#include "engine/tasks/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SmallBlocks.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Scheduler.h"

namespace Engine {

void RoutineState::Stop() {
    if (!frame) return;
    if (running) {
        // It is stopping itself: it parks at its next await and is destroyed at the next tick.
        stopRequested = true;
        return;
    }
    stopRequested = true;
    std::exchange(frame, nullptr).destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const OperationCanceledException&) {
        // A cancelled wait ends the routine quietly.
    } catch (const std::exception& e) {
        Log::Error("Routine failed: {}", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

void detail::DestroyRoutineFrameLater(std::coroutine_handle<> frame) {
    Scheduler::Main().Post([frame] { frame.destroy(); });
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!IsActiveAndEnabled()) {
        Log::Error("Routine cannot be started on \"{}\": the component is inactive", gameObject->Name());
        return {};
    }
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->Finished(); });
    auto handle = routine.Release();
    // From the small blocks, like the routine's frame: routines start all through play.
    auto state = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    state->frame = handle;
    state->owner = this;
    handle.promise().state = state.get();
    routines.push_back(state);
    state->running = true;
    handle.resume();
    state->running = false;
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
    // Stopping destroys frames, whose locals may start or stop other routines: work on a copy.
    auto running = std::move(routines);
    routines.clear();
    for (auto& s : running) s->Stop();
    for (auto& s : running)
        if (!s->Finished()) routines.push_back(s);
}

} // namespace Engine
