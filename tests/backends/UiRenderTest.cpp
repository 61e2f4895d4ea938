// The user interface on a real GL context (CI runs it in xvfb-run): images, text from the glyph
// atlas, masks and groups land on the pixels the layout says, over the 3D view. Skips without a
// display.

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "support/TestWindow.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/SteadyPictures.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace Engine {
namespace {

constexpr int Width = 256;
constexpr int Height = 384;

bool Near(const Color& c, const Color& want, float tolerance = 0.08f) {
    return std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance && std::abs(c.b - want.b) < tolerance;
}

class UiRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>();
        std::string error;
        platform = Testing::OpenTestWindow(*app, Testing::TestWindowOptions(Width, Height, false), error);
        if (!platform) GTEST_SKIP() << "no display for the renderer (" << error << "); run under xvfb-run";
        Scene& scene = app->GetScene();
        auto& eye = scene.CreateObject("Camera");
        Camera& camera = eye.AddComponent<Camera>();
        camera.SetClearColor(Color::Black());
        platform->Renderer().SetSky(SkyColors{Color::Black(), Color::Black(), Color::Black()});
        GameObject& root = scene.CreateObject("Canvas");
        // Reference = the window: one canvas unit is one pixel.
        canvas = &UiBuilder::MakeCanvas(root, {Width, Height}, 0.5f);
    }
    void TearDown() override {
        platform.reset();
        app.reset();
    }
    /// Pixel (x, y) from the bottom-left, as the layout counts.
    Color At(const RgbaImage& frame, int x, int y) const { return frame.At(x, Height - 1 - y); }
    RgbaImage Frame() {
        platform->CaptureNextFrame();
        app->RunFrame();
        return platform->CapturedFrame();
    }

    std::unique_ptr<Application> app;
    std::unique_ptr<SdlPlatform> platform;
    Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, ImagesTextMasksAndGroupsLandOnTheirPixels) {
    GameObject& root = canvas->GetGameObject();
    Image& red = UiBuilder::Panel(root, "Red", Color::Red());
    UiBuilder::Place(red, {0, 0}, {10, 10}, {100, 60});
    // A masked strip: the green cell reaches past the strip's right edge at x 150.
    RectTransform& strip = UiBuilder::Child(root, "Strip");
    UiBuilder::Place(strip, {0, 0}, {50, 100}, {100, 50});
    strip.GetGameObject().AddComponent<Mask>();
    Image& green = UiBuilder::Panel(strip.GetGameObject(), "Green", Color::Green());
    UiBuilder::Place(green, {0, 0}, {50, 0}, {100, 50});
    // Half-faded blue panel.
    Image& blue = UiBuilder::Panel(root, "Blue", Color::Blue());
    UiBuilder::Place(blue, {0, 0}, {10, 200}, {60, 60});
    blue.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // White text at the top right, in bold at 48 units.
    Text& label = UiBuilder::Label(root, "Label", "HHHH", 48, Color::White(), TextAlignment::Center);
    label.SetBold(true);
    UiBuilder::Place(label, {0, 0}, {96, 300}, {160, 60});

    const RgbaImage frame = Frame();
    ASSERT_FALSE(frame.Empty());
    if (const char* dump = std::getenv("QUORVANE_UI_DUMP")) frame.SavePng(dump);
    EXPECT_TRUE(Near(At(frame, 60, 40), Color::Red()));
    EXPECT_TRUE(Near(At(frame, 5, 5), Color::Black()));        // outside it
    EXPECT_TRUE(Near(At(frame, 115, 40), Color::Black()));
    EXPECT_TRUE(Near(At(frame, 125, 125), Color::Green()));    // inside the strip
    EXPECT_TRUE(Near(At(frame, 170, 125), Color::Black()));    // past the mask's edge
    EXPECT_TRUE(Near(At(frame, 40, 230), Color(0, 0, 0.5f)));  // the faded panel over black

    // The text: lit pixels inside its rect, in the middle of it, and none outside.
    if (GlyphAtlas::Shared().Rasterizer() == nullptr) GTEST_SKIP() << "no fonts on this machine";
    int lit = 0, litOutside = 0;
    for (int y = 250; y < 380; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool on = At(frame, x, y).r > 0.5f;
            const bool inside = x >= 96 && x < 256 && y >= 300 && y < 360;
            (inside ? lit : litOutside) += on ? 1 : 0;
        }
    EXPECT_GT(lit, 300);
    EXPECT_EQ(litOutside, 0);
    // Centred: as much ink left of the rect's middle as right of it.
    int left = 0, right = 0;
    for (int y = 300; y < 360; ++y)
        for (int x = 96; x < 256; ++x)
            if (At(frame, x, y).r > 0.5f) (x < 176 ? left : right)++;
    EXPECT_NEAR(left, right, lit / 10);
    EXPECT_LE(platform->Renderer().Stats().UiDrawCalls, 1);
}

// Glyphs added to the atlas after it was first sent, and a steady part (a label over a
// translucent panel and a scaled sprite) turned into a picture, reach the screen: only the changed
// rows of the atlas are sent again, and the picture must look like the triangles it was made of.
TEST_F(UiRenderTest, TextAddedLaterAndSteadyPartsMadePicturesShow) {
    if (GlyphAtlas::Shared().Rasterizer() == nullptr) GTEST_SKIP() << "no fonts on this machine";
    GameObject& root = canvas->GetGameObject();
    Text& first = UiBuilder::Label(root, "First", "II", 48, Color::White(), TextAlignment::Center);
    UiBuilder::Place(first, {0, 0}, {96, 40}, {160, 60});
    Frame();
    // New glyphs, not in the atlas before, over a half-clear panel and a sprite of a soft spot
    // stretched three times (read filtered).
    Image& back = UiBuilder::Panel(root, "Back", Color(0.2f, 0.6f, 1.0f, 0.6f));
    UiBuilder::Place(back, {0, 0}, {10, 240}, {236, 70});
    constexpr int Spot = 16;
    std::vector<std::uint8_t> spot(Spot * Spot * 4);
    for (int y = 0; y < Spot; ++y)
        for (int x = 0; x < Spot; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 8.0f;
            std::uint8_t* p = &spot[static_cast<std::size_t>(y * Spot + x) * 4];
            p[0] = 255, p[1] = static_cast<std::uint8_t>(200 - 10 * x), p[2] = 40;
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(1.0f - d, 0.0f, 1.0f)));
        }
    auto texture = std::make_shared<Texture>("Spot", Spot, Spot);
    texture->SetPixels(Spot, Spot, std::move(spot));
    Image& glow = UiBuilder::Panel(back.GetGameObject(), "Glow", Color::White());
    glow.SetSprite(texture);
    UiBuilder::Place(glow, {0, 0}, {4, 5}, {3 * Spot, 3 * Spot});
    Text& later = UiBuilder::Label(back.GetGameObject(), "Later", "MWM", 48, Color::White(), TextAlignment::Center);
    later.SetShadow(Color(0, 0, 0, 0.5f), {0, -3});
    UiBuilder::Place(later, {0, 0}, {30, 10}, {200, 60});
    const auto litIn = [&](const RgbaImage& frame, int y0, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < Width; ++x) lit += At(frame, x, y).r > 0.5f ? 1 : 0;
        return lit;
    };
    const RgbaImage glyphs = Frame();
    const int litGlyphs = litIn(glyphs, 220, 320);
    EXPECT_GT(litGlyphs, 300) << "the glyphs added later are missing";
    // Steady long enough: the panel with all it holds as one picture, and the same pixels.
    for (int frame = 0; frame < SteadyPictures::AfterFrames; ++frame) app->RunFrame();
    const RgbaImage picture = Frame();
    ASSERT_EQ(app->GetScene().System<UiSystem>().Pictures().PicturesDrawn(), 2) << "the first label and the panel";
    if (const char* dump = std::getenv("QUORVANE_UI_DUMP")) {
        glyphs.SavePng(std::string(dump) + ".triangles.png");
        picture.SavePng(std::string(dump) + ".picture.png");
    }
    EXPECT_NEAR(litIn(picture, 220, 320), litGlyphs, litGlyphs / 50);
    int differ = 0;
    for (int y = 220; y < 320; ++y)
        for (int x = 0; x < Width; ++x) {
            const Color a = At(glyphs, x, y), b = At(picture, x, y);
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.05f ? 1 : 0;
        }
    EXPECT_LT(differ, 20) << "the picture does not look like the triangles it was made of";
}

TEST_F(UiRenderTest, ModelsShowInTheirCellClippedByTheMaskAndUnderLaterWidgets) {
    GameObject& root = canvas->GetGameObject();
    // A strip (mask) from x 0 to 128 holding a 128 x 128 cell that reaches to x 192.
    RectTransform& strip = UiBuilder::Child(root, "Strip");
    UiBuilder::Place(strip, {0, 0}, {0, 100}, {128, 128});
    strip.GetGameObject().AddComponent<Mask>();
    RectTransform& cell = UiBuilder::Child(strip.GetGameObject(), "Cell");
    UiBuilder::Place(cell, {0, 0}, {64, 0}, {128, 128});
    ModelView& view = cell.GetGameObject().AddComponent<ModelView>();
    view.SetPitch(0.0f);
    view.SetDistance(4.0f);
    GameObject& model = app->GetScene().CreateObject("Box", &cell.GetTransform());
    model.SetLayer(Layers::UI);
    auto& renderer = model.AddComponent<MeshRenderer>();
    renderer.SetMesh(Mesh::Box(glm::vec3(1.5f)));
    renderer.SetSharedMaterial(std::make_shared<Material>("Box", Color::Red(), Shading::Unlit));
    // A panel drawn after the view covers the top of the cell.
    Image& cover = UiBuilder::Panel(root, "Cover", Color::Blue());
    UiBuilder::Place(cover, {0, 0}, {0, 180}, {256, 48});
    // The scene's camera looks at the box's place in the world and must not draw it.
    app->GetScene().Find("Camera")->GetTransform().SetPosition({0, 0, -5});

    const RgbaImage frame = Frame();
    ASSERT_FALSE(frame.Empty());
    if (const char* dump = std::getenv("QUORVANE_UI_DUMP")) frame.SavePng(std::string(dump) + ".models.png");
    // The box fills the middle of the cell: 128 x 128 at x 64..192, y 100..228; its middle is
    // at (128, 164), the mask's right edge.
    EXPECT_TRUE(Near(At(frame, 110, 150), Color::Red()));
    EXPECT_TRUE(Near(At(frame, 140, 150), Color::Black()));  // past the mask
    EXPECT_TRUE(Near(At(frame, 110, 200), Color::Blue()));   // under the later panel
    int redOutsideCell = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool inCell = x >= 64 && x < 128 && y >= 100 && y < 228;
            if (!inCell && Near(At(frame, x, y), Color::Red())) ++redOutsideCell;
        }
    EXPECT_EQ(redOutsideCell, 0);
}

} // namespace
} // namespace Engine
