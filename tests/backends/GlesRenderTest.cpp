// Phones speak OpenGL ES 3.0, desktops OpenGL 3.3 core. The renderer is one code path for both;
// Mesa offers both contexts, so here the same scene is drawn through each and the pictures are
// compared: a shader or state that only one of them accepts shows up as a missing or different
// part of the picture. Skips when there is no display or the driver offers no GLES 3 context.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "support/TestWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Draw2D.h"
#include "engine/render/gl/GlRenderer.h"

namespace Engine {
namespace {

constexpr int Size = 192;

/// Everything the renderer draws: lit and unlit meshes, a field of instances with a colour
/// ramp, fog and sky, billboards, a world-space label, and the 2D layer.
void BuildScene(Scene& scene) {
    auto& world = scene.System<RenderWorld>();
    world.SetAmbientColor({0.5f, 0.5f, 0.5f});
    auto& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(Rotation::Euler(50.0f, 20.0f, 0.0f));
    sun.AddComponent<Light>();
    auto& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPositionAndRotation({0.0f, 4.0f, 0.0f}, Rotation::Euler(20.0f, 0.0f, 0.0f));
    eye.AddComponent<Camera>().SetClearColor(Color::FromHex(0x3080ff));

    auto ramp = std::make_shared<Texture>("Ramp", 1, 2);
    ramp->SetPixel(0, 0, Color(0.1f, 0.8f, 0.2f));
    ramp->SetPixel(0, 1, Color(0.9f, 0.6f, 0.1f));
    auto hexagon = Mesh::HexagonPrism(1.0f, 0.5f, 0.1f);
    auto field = std::make_shared<Material>("Field", Color::White());
    field->SetMainTexture(ramp);
    const float dx = std::sqrt(3.0f), dz = 1.5f;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            auto& tile = scene.CreateObject("Tile");
            tile.GetTransform().SetPosition({(static_cast<float>(c) - 3.5f) * dx + ((r % 2) ? dx * 0.5f : 0.0f),
                                             -0.25f - ((r + c) % 3 == 0 ? 0.6f : 0.0f), 2.0f + static_cast<float>(r) * dz});
            auto& renderer = tile.AddComponent<MeshRenderer>();
            renderer.SetMesh(hexagon);
            renderer.SetSharedMaterial(field);
            if (r == 2 && c == 3) renderer.GetMaterial()->SetMainTextureOffset({0.0f, 0.5f});
        }

    auto& marker = scene.CreateObject("Marker");
    marker.GetTransform().SetPosition({3.0f, 2.0f, 10.0f});
    auto& box = marker.AddComponent<MeshRenderer>();
    box.SetMesh(Mesh::Box(glm::vec3(1.5f)));
    box.SetSharedMaterial(std::make_shared<Material>("Marker", Color::Red(), Shading::Unlit));
    auto& ball = scene.CreateObject("Ball");
    ball.GetTransform().SetPosition({-2.5f, 1.5f, 8.0f});
    auto& lit = ball.AddComponent<MeshRenderer>();
    lit.SetMesh(Mesh::Sphere(1.0f));
    lit.SetSharedMaterial(std::make_shared<Material>("Ball", Color(0.9f, 0.9f, 0.2f)));

    Random::Seed(3);
    auto& sparks = scene.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({0.0f, 2.0f, 7.0f});
    auto& particles = sparks.AddComponent<ParticleSystem>();
    particles.Stop();
    particles.Settings().StartSize = 0.4f;
    particles.Settings().StartSpeed = 0.0f;
    particles.Settings().Shape = ParticleShape::Sphere;
    particles.Settings().ShapeRadius = 1.5f;
    particles.Emit(40);

    auto& plate = scene.CreateObject("Name");
    plate.GetTransform().SetPosition({0.0f, 4.5f, 9.0f});
    auto& label = plate.AddComponent<TextLabel>();
    label.SetText("Ana");
    label.SetSize(1.2f);
    label.SetColor(Color::White());
}

/// The scene's first frame, drawn through a context of the kind asked for; empty when none.
RgbaImage Draw(bool gles, bool& gotGles, std::string& error) {
    Application app;
    WindowOptions options = Testing::TestWindowOptions(Size, Size);
    options.Gles = gles;
    auto platform = Testing::OpenTestWindow(app, options, error);
    if (!platform) return {};
    gotGles = platform->IsGles();
    platform->SetOverlayBuilder([](Draw2D& list, int, int) {
        list.FillRoundedRect({10, 10, 80, 30}, 12, Color(1, 1, 0));
        list.DrawText("12 coins", {96, 170}, 18, Color::White(), TextAlign::Center);
    });
    Application::RegisterScene("GlesTest", BuildScene);
    app.LoadScene("GlesTest");
    platform->CaptureNextFrame();
    app.RunFrame();
    return platform->CapturedFrame();
}

TEST(GlesRenderTest, GlesDrawsTheSamePictureAsDesktopGl) {
    std::string error;
    bool core = true, es = false;
    const RgbaImage desktop = Draw(false, core, error);
    if (desktop.Empty()) GTEST_SKIP() << "no display for the renderer (" << error << "); run under xvfb-run";
    ASSERT_FALSE(core) << "the desktop context is GLES";
    const RgbaImage phone = Draw(true, es, error);
    // Without GLES the window falls back to desktop GL; no window at all is a fault (the
    // desktop one opened), such as shaders GLES refuses.
    ASSERT_FALSE(phone.Empty()) << error;
    if (!es) GTEST_SKIP() << "the driver offers no GLES 3 context";
    ASSERT_EQ(phone.Width, desktop.Width);
    ASSERT_EQ(phone.Height, desktop.Height);

    // Precision qualifiers may move a shade by a step or two; a part drawn by one and not the
    // other moves hundreds of pixels by far more.
    int differing = 0, coloured = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const Color a = desktop.At(x, y), b = phone.At(x, y);
            const float d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (d > 12.0f / 255.0f) ++differing;
            if (a.r + a.g + a.b > 0.1f) ++coloured;
        }
    RecordProperty("differing_pixels", differing);
    EXPECT_GT(coloured, Size * Size * 9 / 10) << "the desktop picture is (nearly) black";
    EXPECT_LT(differing, Size * Size / 200) << differing << " pixels differ between the two contexts";
}

} // namespace
} // namespace Engine
