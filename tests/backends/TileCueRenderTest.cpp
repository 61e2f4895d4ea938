// The floor tiles drawn by the GL renderer in every palette: each state's pattern shows in the
// picture as marked and plain wedges of clearly different lightness, a resting tile is plain, and
// in the high-contrast palette the states differ in lightness too, not only in hue. Skips when
// there is no display.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "support/TestWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"
#include "game/content/Content.h"
#include "game/content/FieldTemplates.h"
#include "game/content/TilePalettes.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Content {
namespace {

using Core::HexagonState;
// The window, the projection and the row flip below must all use this one size, or the samples
// would miss the tiles.
constexpr int Size = 320;

// The weights add up to 1, so white gives 1, pure green 0.7152 and pure blue 0.0722. Colours of
// different hue can therefore come out equally light, which is what this test looks for.
float Luma(const Engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class TileCueRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        app = std::make_unique<Engine::Application>();
        std::string error;
        platform = Testing::OpenTestWindow(*app, Testing::TestWindowOptions(Size, Size), error);
        if (!platform) GTEST_SKIP() << "no display for the renderer (" << error << "); run under xvfb-run";
    }
    void TearDown() override {
        // The palette is set for the whole process, so the default is put back for the tests that
        // follow.
        ApplyTilePalette(TilePalette::Default);
        platform.reset();
        app.reset();
    }

    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::SdlPlatform> platform;
};

TEST_F(TileCueRenderTest, EveryStateDrawsItsPatternInLightnessInEveryPalette) {
    const HexagonState states[] = {HexagonState::Default, HexagonState::Coloring, HexagonState::Drop, HexagonState::Lift};
    // The vertical offset each state has: at rest, halfway through the colour change, at its
    // end, back at rest's.
    const float offsets[] = {TileRestOffset, 0.5f * (TileRestOffset + 0.1f), 0.1f, TileRestOffset};
    for (const TilePalette palette : {TilePalette::Default, TilePalette::RedGreen, TilePalette::HighContrast}) {
        SCOPED_TRACE(std::string(TilePaletteName(palette)));
        // The palette is applied before the scene is loaded, so the tiles are created and drawn
        // under it.
        ApplyTilePalette(palette);
        Engine::Camera* camera = nullptr;
        std::array<Engine::Transform*, 4> tiles{};
        // The scene is registered again for each palette because the function holds references to
        // this pass's camera and tiles, which are gone once the pass ends.
        Engine::Application::RegisterScene("Tiles", [&](Engine::Scene& scene) {
            auto& world = scene.System<Engine::RenderWorld>();
            world.SetAmbientColor({0.5f, 0.53f, 0.62f});
            auto& sun = scene.CreateObject("Sun");
            sun.GetTransform().SetRotation(Engine::Rotation::Euler(55.0f, -35.0f, 0.0f));
            sun.AddComponent<Engine::Light>().SetColor({1.0f, 0.97f, 0.9f});
            auto& eye = scene.CreateObject("Camera");
            // The camera hangs 9 units above the origin and looks straight down, so the tops of
            // the tiles face it.
            eye.GetTransform().SetPositionAndRotation({0.0f, 9.0f, 0.0f}, Engine::Rotation::Euler(90.0f, 0.0f, 0.0f));
            camera = &eye.AddComponent<Engine::Camera>();
            camera->SetClearColor(Engine::Color::FromHex(0x56a8f5));
            const auto recipe = Engine::TemplateLibrary::Find(HexagonTemplate);
            for (std::size_t i = 0; i < 4; ++i) {
                // The tiles stand at x -3.3, -1.1, 1.1 and 3.3, evenly spaced around the point
                // below the camera.
                Engine::GameObject& tile = scene.Instantiate(*recipe, {-3.3f + 2.2f * static_cast<float>(i), 0.0f, 0.0f},
                                                             Engine::Rotation::Identity());
                auto* hexagon = tile.GetComponent<Core::Hexagon>();
                hexagon->State = states[i];
                hexagon->ShowStateCue();
                // The offset picks the cue by its x and the moment of the colour change by its y.
                // It is written after ShowStateCue so that it is the value drawn. The resting tile
                // keeps the one it has.
                if (states[i] != HexagonState::Default)
                    hexagon->Material().SetMainTextureOffset({StateCueOffset(states[i]), offsets[i]});
                tiles[i] = &tile.GetTransform();
            }
        });
        app->LoadScene("Tiles");
        platform->CaptureNextFrame();
        app->RunFrame();
        const Engine::RgbaImage& image = platform->CapturedFrame();
        ASSERT_EQ(image.Width, Size);

        std::array<float, 4> plainLuma{};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(static_cast<int>(states[i]));
            // The middle of each wedge of the top, in the tile's own space (corners on ±x).
            std::array<float, 6> luma{};
            for (int wedge = 0; wedge < 6; ++wedge) {
                // With corners at multiples of 60 degrees, the middles fall at 30, 90 and so on up
                // to 330.
                const float angle = (static_cast<float>(wedge) * 60.0f + 30.0f) * 3.14159265f / 180.0f;
                // The tile's rotation is left out, which holds only because the tiles were placed
                // with the identity rotation.
                const glm::vec3 world = tiles[i]->Position() + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.5f;
                const glm::vec3 pixel = camera->WorldToScreenPoint(world, Size, Size);
                float sum = 0.0f;
                // The mean of a 5 x 5 block evens out single pixels. The picture's rows count from
                // the top, hence the flip of y.
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        sum += Luma(image.At(static_cast<int>(pixel.x) + dx, Size - 1 - static_cast<int>(pixel.y) + dy));
                luma[static_cast<std::size_t>(wedge)] = sum / 25.0f;
            }
            const std::uint8_t expected = PatternMask(states[i]);
            // The lowest clear bit names a plain wedge to measure the others against: a mask of
            // binary 000101 gives wedge 1, and an empty mask gives wedge 0. At least one of the
            // six bits must be clear, or the index would run past the array.
            int plain = 0;
            while ((expected >> plain) & 1) ++plain;
            plainLuma[i] = luma[static_cast<std::size_t>(plain)];
            std::uint8_t seen = 0;
            for (int wedge = 0; wedge < 6; ++wedge) {
                const float apart = std::abs(luma[static_cast<std::size_t>(wedge)] - plainLuma[i]);
                // The limit of 0.12 lies between the two bounds below, under 0.05 for a plain
                // wedge and 0.15 or more for a marked one, so a wedge that meets its bound is also
                // sorted correctly here.
                if (apart >= 0.12f) seen = static_cast<std::uint8_t>(seen | (1u << wedge));
                // Wedges of one kind look alike; a mark stands out clearly from the plain top.
                if ((expected >> wedge) & 1) {
                    EXPECT_GE(apart, 0.15f) << "wedge " << wedge;
                } else {
                    EXPECT_LT(apart, 0.05f) << "wedge " << wedge;
                }
            }
            // This holds whenever every wedge check above holds. When one fails, it shows the
            // whole pattern that was read from the picture.
            EXPECT_EQ(seen, expected);
        }
        if (palette != TilePalette::HighContrast) continue;
        // Each pair of states is compared once, six pairs in all, by their plain wedges alone, so
        // a pattern cannot make up for tops that are equally light. Four values at least 0.12
        // apart span 0.36 or more of the lightness range.
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t j = i + 1; j < 4; ++j)
                EXPECT_GE(std::abs(plainLuma[i] - plainLuma[j]), 0.12f)
                    << "states " << static_cast<int>(states[i]) << " and " << static_cast<int>(states[j]);
    }
}

}  // namespace
}  // namespace Quorvane::Content
