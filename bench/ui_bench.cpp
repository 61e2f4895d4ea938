// The interface toolkit on its benchmark screen (60 widgets: texts, images, buttons, a layout
// group; `Content::BuildUiBenchScreen`) at 540 x 960: the layout and hit testing of a frame, the
// whole of the frame's interface work (layout and the draw list), and the heap allocations of a
// steady frame, counted by a hook on the global allocator. Glyphs come from the game's fonts
// (SDL2_ttf, no window needed), as in the game.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/gl/FontGlyphs.h"
#include "engine/render/gl/FontSet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/content/UiBenchScreen.h"

namespace {
std::uint64_t allocations = 0;
bool counting = false;

// Out of line, so that the compiler pairs every new with its delete only through these.
[[gnu::noinline]] void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting) ++allocations;
    const auto a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

namespace {

/// The screen in a scene, laid out and drawn once (glyphs rasterised, lists grown).
struct Screen {
    Screen() {
        Engine::Input::SetScreenSize(540, 960);
        if (fonts.Load()) Engine::GlyphAtlas::Shared().SetRasterizer(&glyphs);
        Engine::GameObject& root = app.GetScene().CreateObject("UiBench");
        Quorvane::Content::BuildUiBenchScreen(root);
        canvas = root.GetComponent<Engine::Canvas>();
        ui = &app.GetScene().System<Engine::UiSystem>();
        ui->PreRender();
        ui->PreRender();
    }
    ~Screen() { Engine::GlyphAtlas::Shared().SetRasterizer(nullptr); }

    /// What pointer routing asks each frame: the topmost graphic under the finger.
    const Engine::Graphic* HitTest(const glm::vec2& point) const {
        const Engine::Graphic* top = nullptr;
        canvas->ForEachGraphicInDrawOrder([&](const Engine::Graphic& g) {
            if (g.IsRaycastHit(point)) top = &g;
        });
        return top;
    }
    int Widgets() const {
        int count = 0;
        canvas->ForEachGraphicInDrawOrder([&](const Engine::Graphic&) { ++count; });
        return count;
    }

    Engine::Application app;
    Engine::FontSet fonts;
    Engine::FontGlyphs glyphs{fonts};
    Engine::Canvas* canvas = nullptr;
    Engine::UiSystem* ui = nullptr;
};

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    Screen screen;
    // A finger on the fourth row of the panel.
    const glm::vec2 finger{270.0f, 520.0f};
    const std::uint64_t before = allocations;
    counting = true;
    for (auto _ : state) {
        screen.ui->Layout();
        benchmark::DoNotOptimize(screen.HitTest(finger));
    }
    counting = false;
    state.counters["widgets"] = screen.Widgets();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiLayoutAndHitTest);

void BM_UiFrame(benchmark::State& state) {
    Screen screen;
    const glm::vec2 finger{270.0f, 520.0f};
    // Steady: long enough on the screen for its parts to have become pictures of themselves (a
    // few are painted a frame).
    for (int frame = 0; frame <= Engine::SteadyPictures::AfterFrames + 60; ++frame) screen.ui->PreRender();
    const std::uint64_t before = allocations;
    const std::uint64_t atlasBefore = Engine::GlyphAtlas::Shared().GetTexture()->Version();
    counting = true;
    for (auto _ : state) {
        screen.ui->PreRender();
        benchmark::DoNotOptimize(screen.HitTest(finger));
    }
    counting = false;
    const Engine::UiDrawList& list = screen.ui->DrawList();
    state.counters["batches"] = list.BatchCount();
    // A steady screen leaves the atlas as it was (a change would upload it again).
    state.counters["atlas_changes"] = static_cast<double>(Engine::GlyphAtlas::Shared().GetTexture()->Version() - atlasBefore);
    // Pixels covered (with overlaps): what a software rasterizer pays for.
    double area = 0.0;
    const auto& v = list.Vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        area += std::abs((v[i + 1].X - v[i].X) * (v[i + 2].Y - v[i].Y) - (v[i + 2].X - v[i].X) * (v[i + 1].Y - v[i].Y)) * 0.5;
    state.counters["pixels"] = area;
    state.counters["triangles"] = list.TriangleCount();
    state.counters["pictures"] = screen.ui->Pictures().PicturesDrawn();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiFrame);

}  // namespace

BENCHMARK_MAIN();
