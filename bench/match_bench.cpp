// The match's own cost beside the physics: a simulated match (the real game, the autopilot in the
// player's seat) stepped frame by frame, with the time of each frame split into the physics step
// and everything else, and every heap allocation counted by a hook on the global allocator.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tools/sim/lib/Autopilot.h"
#include "tools/sim/lib/SimRunner.h"
#include "tools/sim/lib/SimSession.h"

// ---- Counting allocations: every form of global new goes through here. ----

namespace {
std::uint64_t allocations = 0;

void* Allocate(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    const auto a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

/// Where the time of the physics steps goes. The probe's FixedUpdate runs first in each step
/// (its object is the scene's first), the "before" system runs after every component's
/// FixedUpdate and before the physics world's step, the "after" system right after it.
struct StepTimes {
    Clock::time_point stepStart;
    Clock::time_point physicsStart;
    double fixedLogicSeconds = 0.0;
    double physicsSeconds = 0.0;
    std::int64_t steps = 0;
};
StepTimes times;

class StepProbe : public Engine::Component {
public:
    void FixedUpdate() override { times.stepStart = Clock::now(); }
};

class BeforePhysics : public Engine::SceneSystem {
public:
    explicit BeforePhysics(Engine::Scene&) {}
    void FixedStep(float) override {
        times.physicsStart = Clock::now();
        times.fixedLogicSeconds += std::chrono::duration<double>(times.physicsStart - times.stepStart).count();
    }
};

class AfterPhysics : public Engine::SceneSystem {
public:
    explicit AfterPhysics(Engine::Scene&) {}
    void FixedStep(float) override {
        times.physicsSeconds += std::chrono::duration<double>(Clock::now() - times.physicsStart).count();
        ++times.steps;
    }
};

std::filesystem::path TemporaryFolder() {
    std::random_device entropy;
    auto folder = std::filesystem::temp_directory_path() / ("quorvane-match-bench-" + std::to_string(entropy()));
    std::filesystem::create_directories(folder);
    return folder;
}

/// range(0): the field size (0: the asset's); range(1): bots per match.
void BM_MatchFrame(benchmark::State& state) {
    const std::filesystem::path folder = TemporaryFolder();
    {
        Quorvane::Tools::SimOptions options;
        options.Matches = 1 << 30;
        options.Seed = 1;
        options.Bots = static_cast<int>(state.range(1));
        if (state.range(0) > 0) options.FieldSize = static_cast<int>(state.range(0));
        options.ConfigFile = std::filesystem::path(QUORVANE_ASSET_DIR) / "game_config.json";
        options.DataDir = folder;
        Quorvane::Tools::SimWorld world(options, [](Engine::Scene& scene) {
            scene.CreateObject("Step probe").AddComponent<StepProbe>();
            scene.System<BeforePhysics>();
        });
        world.App().GetScene().System<AfterPhysics>();
        auto& session = world.Session();

        // Into the first match, past its start.
        while (!(session.MatchRunning() && Engine::Time::GameTime() > 3.0)) world.RunFrame();

        auto& pilot = world.Pilot();
        pilot.SetMeasureTime(true);
        session.SetMeasureBotDrivers(true);
        times = StepTimes{};
        double frameSeconds = 0.0;
        std::int64_t frames = 0, matchFrames = 0, matchAllocations = 0, allocatingFrames = 0;
        for (auto _ : state) {
            const bool runningBefore = session.MatchRunning();
            const std::uint64_t before = allocations;
            const auto start = Clock::now();
            world.RunFrame();
            frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++frames;
            // Frames within a match: not the one that sets it up, not the one that ends it.
            if (runningBefore && session.MatchRunning()) {
                ++matchFrames;
                const std::uint64_t made = allocations - before;
                matchAllocations += static_cast<std::int64_t>(made);
                allocatingFrames += made > 0 ? 1 : 0;
            }
        }
        const double perFrame = 1e6 / static_cast<double>(frames);
        const double perStep = times.steps > 0 ? 1e6 / static_cast<double>(times.steps) : 0.0;
        state.counters["frame_us"] = frameSeconds * perFrame;
        state.counters["physics_per_frame_us"] = times.physicsSeconds * perFrame;
        state.counters["match_per_frame_us"] = (frameSeconds - times.physicsSeconds) * perFrame;
        state.counters["physics_per_step_us"] = times.physicsSeconds * perStep;
        state.counters["match_fixed_per_step_us"] = times.fixedLogicSeconds * perStep;
        state.counters["autopilot_per_frame_us"] = pilot.SecondsSpent() * perFrame;
        state.counters["bot_drivers_per_step_us"] = session.BotDriverSeconds() * perStep;
        state.counters["frame_over_physics"] = times.physicsSeconds > 0.0 ? frameSeconds / times.physicsSeconds : 0.0;
        // The match alone: without the autopilot, which stands in for the player's thumb.
        state.counters["match_over_physics"] =
            times.physicsSeconds > 0.0 ? (frameSeconds - pilot.SecondsSpent()) / times.physicsSeconds : 0.0;
        state.counters["allocs_per_match_frame"] =
            matchFrames > 0 ? static_cast<double>(matchAllocations) / static_cast<double>(matchFrames) : 0.0;
        state.counters["allocating_frames_pct"] =
            matchFrames > 0 ? 100.0 * static_cast<double>(allocatingFrames) / static_cast<double>(matchFrames) : 0.0;
        // The same, with the bots' floor probes (ray queries into the physics world, nearly all of
        // the drivers' time) counted as physics.
        const double probeSeconds = session.BotDriverSeconds();
        state.counters["match_over_physics_and_probes"] =
            times.physicsSeconds > 0.0 ? (frameSeconds - pilot.SecondsSpent()) / (times.physicsSeconds + probeSeconds) : 0.0;
        state.counters["matches"] = session.MatchesPlayed();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_MatchFrame)->Args({0, 5})->Args({100, 5})->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace

BENCHMARK_MAIN();
