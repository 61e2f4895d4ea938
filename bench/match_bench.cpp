// The match's own cost beside the physics: a simulated match (the real game, the autopilot in the
// player's seat) stepped frame by frame, with the time of each frame split into the physics step
// and everything else, and every heap allocation counted by a hook on the global allocator.
//
// `match_bench --alloc_sites` (or `--alloc_sites=N`) also records the call stack of every
// allocation in the counted frames and prints the N (default 12) most frequent call sites after
// the run. The recording costs a stack walk per allocation, so it is off unless asked for.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/Autopilot.h"
#include "tools/sim/lib/SimRunner.h"
#include "tools/sim/lib/SessionRecorder.h"

// ---- Counting allocations: every form of global new goes through here. ----

namespace {
std::uint64_t allocations = 0;

/// The call stacks of allocations, kept in a fixed buffer so that recording never allocates.
struct SiteRecorder {
    static constexpr int Depth = 24;
    static constexpr std::size_t Capacity = 1 << 16;
    struct Stack {
        std::array<void*, Depth> frames;
        int depth;
        std::size_t bytes;
    };
    bool enabled = false;   ///< --alloc_sites was given
    bool recording = false; ///< inside a frame that may count
    bool inside = false;    ///< a stack walk is running (it may allocate itself)
    std::size_t count = 0;
    std::uint64_t dropped = 0;
    Stack* stacks = nullptr; ///< Capacity entries from malloc, made before the run
};
SiteRecorder sites;

void Record(std::size_t size, void* caller) {
    if (!sites.recording || sites.inside) return;
    if (sites.count == SiteRecorder::Capacity) {
        ++sites.dropped;
        return;
    }
    sites.inside = true;
    SiteRecorder::Stack& s = sites.stacks[sites.count++];
    s.depth = backtrace(s.frames.data(), SiteRecorder::Depth);
    s.bytes = size;
    // Drop the hook's own frames: keep the stack from the caller of operator new on.
    for (int i = 0; i < s.depth; ++i) {
        if (s.frames[static_cast<std::size_t>(i)] != caller) continue;
        std::copy(s.frames.begin() + i, s.frames.begin() + s.depth, s.frames.begin());
        s.depth -= i;
        break;
    }
    sites.inside = false;
}

void Count(std::size_t size, void* caller) {
    ++allocations;
    if (sites.recording) Record(size, caller);
}

void* Allocate(std::size_t size, void* caller) {
    Count(size, caller);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment, void* caller) {
    Count(size, caller);
    const auto a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Each form passes its own return address, where a recorded stack starts.
void* operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(size, __builtin_return_address(0));
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count(size, __builtin_return_address(0));
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment, __builtin_return_address(0));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

/// Where one return address lies, by asking addr2line about its module (a diagnostic run only):
/// "function at file:line" of the outermost function, and the innermost place in the game's or
/// the engine's own code when the call was inlined from elsewhere; the module and offset when
/// addr2line cannot tell.
std::string Symbolize(void* returnAddress) {
    Dl_info info{};
    // A return address points after the call; one byte back lands on the call itself.
    const auto address = reinterpret_cast<std::uintptr_t>(returnAddress) - 1;
    if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname || !info.dli_fbase) return "??";
    const std::uintptr_t offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    char text[64];
    std::snprintf(text, sizeof text, "0x%zx", static_cast<std::size_t>(offset));
    std::string module = info.dli_fname;
    // The main program's dladdr name is argv[0], which may be relative.
    if (module.find('/') != 0) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) module.assign(self, static_cast<std::size_t>(n));
    }
    const std::string fallback = module + " " + text;
    FILE* pipe = popen(("addr2line -Cfpi -e '" + module + "' " + text).c_str(), "r");
    if (!pipe) return fallback;
    // One line for the innermost inlined function, then " (inlined by) ..." lines outwards.
    std::vector<std::string> lines;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        if (l.rfind(" (inlined by) ", 0) == 0) l = l.substr(14);
        lines.push_back(l);
    }
    if (pclose(pipe) != 0 || lines.empty() || lines.front().rfind("??", 0) == 0) return fallback;
    std::string name = lines.back();
    for (const auto& l : lines) {
        if (l.find(" at /usr/") != std::string::npos || &l == &lines.back()) continue;
        const auto at = l.rfind(" at ");
        if (at != std::string::npos) name += "  [via " + l.substr(at + 4) + "]";
        break;
    }
    return name;
}

/// Groups the recorded stacks by their frames and prints the most frequent, with their share of
/// the counted frames' allocations.
void PrintSites(int top, std::int64_t matchFrames) {
    const std::size_t recorded = sites.count;
    sites.recording = false;
    struct Site {
        std::size_t first;
        std::uint64_t calls = 0;
        std::uint64_t bytes = 0;
    };
    std::map<std::vector<void*>, Site> bySite;
    for (std::size_t i = 0; i < recorded; ++i) {
        const auto& s = sites.stacks[i];
        std::vector<void*> key(s.frames.begin(), s.frames.begin() + s.depth);
        auto [it, added] = bySite.try_emplace(std::move(key), Site{i});
        ++it->second.calls;
        it->second.bytes += s.bytes;
    }
    std::vector<std::pair<const std::vector<void*>*, Site>> ranked;
    for (auto& [key, site] : bySite) ranked.emplace_back(&key, site);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second.calls != b.second.calls ? a.second.calls > b.second.calls : a.second.first < b.second.first;
    });
    std::printf("\nAllocation sites in %lld counted frames: %zu allocations, %zu distinct stacks%s\n",
                static_cast<long long>(matchFrames), recorded, ranked.size(),
                sites.dropped ? " (the buffer filled; later ones were not recorded)" : "");
    for (int r = 0; r < top && r < static_cast<int>(ranked.size()); ++r) {
        const auto& [key, site] = ranked[static_cast<std::size_t>(r)];
        std::printf("\n#%d: %llu allocations (%.1f %%), %llu bytes\n", r + 1,
                    static_cast<unsigned long long>(site.calls), 100.0 * static_cast<double>(site.calls) / static_cast<double>(recorded),
                    static_cast<unsigned long long>(site.bytes));
        // The frames up to the frame loop, or the benchmark's own loop for hooks it calls.
        int shown = 0;
        for (void* frame : *key) {
            const std::string name = Symbolize(frame);
            std::printf("    %s\n", name.c_str());
            if (++shown == 16 || name.find("Application::RunFrame") != std::string::npos ||
                name.find("BM_MatchFrame") != std::string::npos)
                break;
        }
    }
    std::fflush(stdout);
}

int siteCount = 0; ///< how many sites to print after the run (0: no recording)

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
        sites.count = 0;
        sites.dropped = 0;
        for (auto _ : state) {
            const bool runningBefore = session.MatchRunning();
            const std::uint64_t before = allocations;
            const std::size_t recordedBefore = sites.count;
            sites.recording = sites.enabled && runningBefore;
            const auto start = Clock::now();
            world.RunFrame();
            frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            sites.recording = false;
            ++frames;
            // Frames within a match: not the one that sets it up, not the one that ends it.
            if (runningBefore && session.MatchRunning()) {
                ++matchFrames;
                const std::uint64_t made = allocations - before;
                matchAllocations += static_cast<std::int64_t>(made);
                allocatingFrames += made > 0 ? 1 : 0;
            } else {
                sites.count = recordedBefore; // the frame that ended a match does not count
            }
        }
        if (sites.enabled) PrintSites(siteCount, matchFrames);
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

int main(int argc, char** argv) {
    // Our own flag goes before the benchmark library sees the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--alloc_sites") == 0) {
            siteCount = 12;
        } else if (std::strncmp(arg, "--alloc_sites=", 14) == 0) {
            siteCount = std::max(1, std::atoi(arg + 14));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (siteCount > 0) {
        sites.stacks = static_cast<SiteRecorder::Stack*>(std::malloc(sizeof(SiteRecorder::Stack) * SiteRecorder::Capacity));
        if (!sites.stacks) return 1;
        // The first stack walk loads the unwinder; do it before anything is counted.
        void* warm[4];
        (void)backtrace(warm, 4);
        sites.enabled = true;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::free(sites.stacks);
    return 0;
}
