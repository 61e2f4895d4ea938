// The engine core's per-frame costs: an empty frame with many idle objects, events, Ref look-ups
// and routine resumes.

#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/core/Event.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Routine.h"

using namespace Engine;

namespace {

class Idle : public Component {};

class Ticking : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Looper : public Component {
public:
    Routine Loop() {
        // Each resume runs straight to the next co_await and suspends again, so the routine never
        // ends and costs one resume per frame.
        for (;;) co_await NextFrame();
    }
};

} // namespace

// Objects whose components override no frame hook must cost nothing per frame.
static void BM_FrameWithIdleObjects(benchmark::State& state) {
    Application app;
    for (int i = 0; i < state.range(0); ++i) app.GetScene().CreateObject("idle").AddComponent<Idle>();
    // Two frames run before timing, so work done once for new objects stays out of the measured
    // frames.
    app.RunFrames(2);
    for (auto _ : state) app.RunFrame();
    state.counters["objects"] = static_cast<double>(state.range(0));
}
// The run with 0 objects is the empty frame. Its time taken from that of the 10000 run leaves what
// the idle objects add.
BENCHMARK(BM_FrameWithIdleObjects)->Arg(0)->Arg(10000);

static void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Application app;
    for (int i = 0; i < state.range(0); ++i) app.GetScene().CreateObject("tick").AddComponent<Ticking>();
    app.RunFrames(2);
    for (auto _ : state) app.RunFrame();
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(100)->Arg(1000);

static void BM_FrameWithRoutines(benchmark::State& state) {
    Application app;
    for (int i = 0; i < state.range(0); ++i) {
        auto& l = app.GetScene().CreateObject("loop").AddComponent<Looper>();
        // Loop() makes the routine and StartRoutine sets it going on the same component, so each
        // object has one of its own.
        l.StartRoutine(l.Loop());
    }
    app.RunFrames(2);
    for (auto _ : state) app.RunFrame();
}
BENCHMARK(BM_FrameWithRoutines)->Arg(100);

static void BM_EventRaise(benchmark::State& state) {
    Event<int> e;
    int sum = 0;
    // The handlers all add to the same sum, so with 8 subscribers one Raise(1) adds 8.
    for (int i = 0; i < state.range(0); ++i) e.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) e.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8);

static void BM_RefResolve(benchmark::State& state) {
    Application app;
    GameObject& o = app.GetScene().CreateObject("target");
    Ref<GameObject> ref(o);
    // Without DoNotOptimize the compiler could drop the look-up, as nothing else reads its result.
    for (auto _ : state) benchmark::DoNotOptimize(ref.Get());
}
BENCHMARK(BM_RefResolve);

BENCHMARK_MAIN();
