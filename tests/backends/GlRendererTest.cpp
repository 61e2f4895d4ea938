// The GL renderer under a real display (CI runs it in xvfb-run): the picture is not black, the
// tile field is there, the world is not mirrored, a touched tile changes colour, text and the 2D
// layer draw. Skips when there is no display.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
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
#include "engine/render/gl/FontSet.h"
#include "engine/render/gl/GlRenderer.h"

namespace Engine {
namespace {

constexpr int Size = 256;

bool IsReddish(const Color& c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; }
bool IsGreenish(const Color& c) { return c.g > 0.4f && c.r < 0.35f && c.b < 0.35f; }

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>();
        std::string error;
        platform = Testing::OpenTestWindow(*app, Testing::TestWindowOptions(Size, Size), error);
        if (!platform) GTEST_SKIP() << "no display for the renderer (" << error << "); run under xvfb-run";
    }
    void TearDown() override {
        platform.reset();
        app.reset();
    }

    /// Loads a scene made by `build` and returns the picture of its first frame.
    const RgbaImage& Show(std::function<void(Scene&)> build) {
        Application::RegisterScene("RenderTest", std::move(build));
        app->LoadScene("RenderTest");
        return Frame();
    }
    const RgbaImage& Frame() {
        platform->CaptureNextFrame();
        app->RunFrame();
        return platform->CapturedFrame();
    }

    /// Camera at the origin, 4 units up, looking along +z and a little down; a sun; ambient.
    static Camera& AddCameraAndLight(Scene& scene) {
        auto& world = scene.System<RenderWorld>();
        world.SetAmbientColor({0.5f, 0.5f, 0.5f});
        auto& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetRotation(Rotation::Euler(50.0f, 20.0f, 0.0f));
        sun.AddComponent<Light>();
        auto& eye = scene.CreateObject("Camera");
        eye.GetTransform().SetPositionAndRotation({0.0f, 4.0f, 0.0f}, Rotation::Euler(20.0f, 0.0f, 0.0f));
        auto& camera = eye.AddComponent<Camera>();
        camera.SetClearColor(Color::FromHex(0x3080ff));
        return camera;
    }

    /// A field of green hexagon prisms ahead of the camera, one shared material.
    static void AddField(Scene& scene, int n, std::vector<MeshRenderer*>* tiles = nullptr) {
        auto mesh = Mesh::HexagonPrism(1.0f, 0.5f, 0.1f);
        auto material = std::make_shared<Material>("Field", Color(0.1f, 0.8f, 0.2f));
        const float dx = std::sqrt(3.0f), dz = 1.5f;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                auto& tile = scene.CreateObject("Tile");
                tile.GetTransform().SetPosition(
                    {(static_cast<float>(c) - static_cast<float>(n - 1) * 0.5f) * dx + ((r % 2) ? dx * 0.5f : 0.0f), -0.25f,
                     2.0f + static_cast<float>(r) * dz});
                auto& renderer = tile.AddComponent<MeshRenderer>();
                renderer.SetMesh(mesh);
                renderer.SetSharedMaterial(material);
                if (tiles) tiles->push_back(&renderer);
            }
    }

    std::unique_ptr<Application> app;
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(GlRendererTest, DrawsTheSkyAndTheFieldAndNotABlackFrame) {
    const RgbaImage& image = Show([](Scene& scene) {
        AddCameraAndLight(scene);
        AddField(scene, 12);
    });
    ASSERT_EQ(image.Width, Size);
    ASSERT_EQ(image.Height, Size);
    int dark = 0, green = 0, sky = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const Color c = image.At(x, y);
            if (c.r + c.g + c.b < 0.1f) ++dark;
            if (IsGreenish(c)) ++green;
            if (c.b > 0.6f && c.b > c.g && c.b > c.r) ++sky;
        }
    const int total = Size * Size;
    EXPECT_LT(dark, total / 50) << "the frame is (nearly) black";
    EXPECT_GT(green, total / 5) << "the field is missing";
    EXPECT_GT(sky, total / 20) << "the sky is missing";
    // The sky is above the field: the top row is sky, the bottom row is field.
    EXPECT_FALSE(IsGreenish(image.At(Size / 2, 2)));
    EXPECT_TRUE(IsGreenish(image.At(Size / 2, Size - 3)));
    // 144 tiles of one mesh and material: one batch, a couple of draws (plus the sky).
    const RenderStats& stats = platform->Renderer().Stats();
    EXPECT_EQ(stats.Instances, 144);
    EXPECT_LE(stats.DrawCalls, 4);
    EXPECT_LT(stats.ExposedInstances, 144) << "the inner tiles' sides are hidden and not drawn";
}

// The frame is drawn offscreen and copied to the window: when the window grows, the target grows
// with it and the copy fills the new size (a target left at the old size would leave the new
// strip black).
TEST_F(GlRendererTest, AFrameAfterTheWindowGrowsFillsTheWholeWindow) {
    Show([](Scene& scene) { AddCameraAndLight(scene); });
    SDL_SetWindowSize(platform->Window(), Size * 3 / 2, Size);
    const RgbaImage* image = &Frame();
    // The window system takes the new size in its own time.
    for (int i = 0; i < 50 && image->Width != Size * 3 / 2; ++i) {
        SDL_Delay(10);
        image = &Frame();
    }
    if (image->Width != Size * 3 / 2) GTEST_SKIP() << "the window system did not resize the window";
    for (const int x : {2, Size, Size * 3 / 2 - 3}) {
        SCOPED_TRACE(x);
        const Color c = image->At(x, 2);
        EXPECT_TRUE(c.b > 0.6f && c.b > c.r) << "the sky is missing at the top of column " << x;
    }
}

TEST_F(GlRendererTest, AMarkerAtPlusXIsInTheRightHalf) {
    const RgbaImage& image = Show([](Scene& scene) {
        AddCameraAndLight(scene);
        auto& marker = scene.CreateObject("Marker");
        marker.GetTransform().SetPosition({3.0f, 2.0f, 10.0f});
        auto& renderer = marker.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh::Box(glm::vec3(1.5f)));
        renderer.SetSharedMaterial(std::make_shared<Material>("Marker", Color::Red(), Shading::Unlit));
    });
    long sumX = 0, count = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            if (IsReddish(image.At(x, y))) {
                sumX += x;
                ++count;
            }
    ASSERT_GT(count, 50) << "the marker is not drawn";
    EXPECT_GT(sumX / count, Size / 2) << "+x shows on the left: the world is mirrored";
}

TEST_F(GlRendererTest, ATouchedTileChangesColourThroughItsTextureOffset) {
    std::vector<MeshRenderer*> tiles;
    auto ramp = std::make_shared<Texture>("Ramp", 1, 2);
    ramp->SetPixel(0, 0, Color(0.1f, 0.8f, 0.2f));
    ramp->SetPixel(0, 1, Color(0.9f, 0.1f, 0.1f));
    ramp->SetFilter(TextureFilter::Point);
    ramp->SetMipmaps(false);
    const RgbaImage& before = Show([&](Scene& scene) {
        auto& camera = AddCameraAndLight(scene);
        camera.GetTransform().SetPositionAndRotation({0.0f, 6.0f, 6.0f}, Rotation::Euler(90.0f, 0.0f, 0.0f));
        AddField(scene, 1, &tiles);
        tiles[0]->GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
        tiles[0]->GetMaterial()->SetMainTexture(ramp);
        tiles[0]->GetMaterial()->SetColor(Color::White());
        tiles[0]->GetMaterial()->SetMainTextureScale({1.0f, 0.0f});
        tiles[0]->GetMaterial()->SetMainTextureOffset({0.0f, 0.25f});
    });
    const Color centreBefore = before.At(Size / 2, Size / 2);
    EXPECT_TRUE(IsGreenish(centreBefore)) << centreBefore.r << " " << centreBefore.g << " " << centreBefore.b;
    tiles[0]->GetMaterial()->SetMainTextureOffset({0.0f, 0.75f});
    const RgbaImage& after = Frame();
    const Color centreAfter = after.At(Size / 2, Size / 2);
    EXPECT_TRUE(IsReddish(centreAfter)) << centreAfter.r << " " << centreAfter.g << " " << centreAfter.b;
    EXPECT_EQ(platform->Renderer().Stats().UploadedInstances, 1);
    // At rest nothing goes up again.
    Frame();
    EXPECT_EQ(platform->Renderer().Stats().UploadedInstances, 0);
}

TEST_F(GlRendererTest, LabelsAndThe2DLayerDraw) {
    platform->SetOverlayBuilder([](Draw2D& list, int, int) {
        list.FillRoundedRect({20, 20, 100, 60}, 20, Color(1, 1, 0));
        list.DrawText("Quorvane 김민준", {128, 200}, 24, Color::White(), TextAlign::Center);
    });
    const RgbaImage& image = Show([](Scene& scene) {
        auto& camera = AddCameraAndLight(scene);
        camera.SetClearColor(Color::Black());
        scene.System<RenderWorld>().SetFogEnabled(false);
        auto& plate = scene.CreateObject("Name");
        plate.GetTransform().SetPosition({0.0f, 4.0f, 8.0f});
        auto& label = plate.AddComponent<TextLabel>();
        label.SetText("佐藤");
        label.SetSize(1.5f);
        label.SetColor(Color::Red());
    });
    // The rounded box: filled in the middle, clear in its very corner (image rows run downwards).
    const Color middle = image.At(70, Size - 50);
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_LT(image.At(21, Size - 21).g, 0.5f) << "the corner is not rounded";
    int white = 0, red = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const Color c = image.At(x, y);
            if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f && y < Size / 4 + 20) ++white;
            if (IsReddish(c)) ++red;
        }
    EXPECT_GT(white, 40) << "the 2D text is missing";
    EXPECT_GT(red, 40) << "the world-space label is missing";
    EXPECT_EQ(platform->Renderer().Stats().Labels, 1);
}

// A picture drawn at a quarter of its size samples its smaller levels: a fine red and blue
// checker then reads as purple. Levels missing (an incomplete texture) would show black.
TEST_F(GlRendererTest, APictureDrawnSmallReadsAsTheMeanOfItsTexels) {
    auto checker = std::make_shared<Texture>("Checker", 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Color::Red() : Color::Blue());
    platform->SetOverlayBuilder([checker](Draw2D& list, int, int) {
        list.DrawSprite(checker, {100, 100, 16, 16});
    });
    const RgbaImage& image = Show([](Scene& scene) {
        auto& camera = AddCameraAndLight(scene);
        camera.SetClearColor(Color::Black());
    });
    for (int y = 103; y < 113; ++y)
        for (int x = 103; x < 113; ++x) {
            const Color c = image.At(x, Size - 1 - y);
            ASSERT_NEAR(c.r, 0.5f, 0.12f) << x << ", " << y;
            ASSERT_LT(c.g, 0.1f) << x << ", " << y;
            ASSERT_NEAR(c.b, 0.5f, 0.12f) << x << ", " << y;
        }
}

TEST_F(GlRendererTest, AScreenshotIsAPngFile) {
    const auto file = std::filesystem::temp_directory_path() / "quorvane-render-test.png";
    std::filesystem::remove(file);
    Show([](Scene& scene) { AddCameraAndLight(scene); });
    platform->RequestScreenshot(file);
    app->RunFrame();
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(file);
}

TEST(FontSetTest, NamesAreCutIntoRunsByWhichFontHasThem) {
    FontSet fonts;
    if (!fonts.Load() || !fonts.HasFallback()) GTEST_SKIP() << "the Noto fonts are not installed";
    using Face = FontSet::Face;
    struct Case {
        std::string text;
        std::vector<FontSet::Run> runs;
    };
    const std::vector<Case> cases = {
        {"Lukas", {{"Lukas", Face::Primary}}},
        {"김민준", {{"김민준", Face::Fallback}}},
        {"김 민준", {{"김 민준", Face::Fallback}}},
        {"Bot 佐藤 7", {{"Bot ", Face::Primary}, {"佐藤 7", Face::Fallback}}},
        {"王芳x", {{"王芳", Face::Fallback}, {"x", Face::Primary}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fonts.SplitRuns(c.text), c.runs);
    }
    // Hangul syllables come out whole: three syllables are about three ems wide, not six jamo.
    const glm::ivec2 size = fonts.Measure("김민준", 40, false);
    EXPECT_GT(size.x, 100);
    EXPECT_LT(size.x, 140);
    EXPECT_FALSE(fonts.Render("김민준", 40, false).Empty());
}

} // namespace
} // namespace Engine

namespace Engine {
namespace {

/// Where a world point lands in a captured picture (top row first), for the test camera.
glm::vec2 PixelOf(const Camera& camera, const glm::vec3& point) {
    const glm::vec4 clip = camera.ProjectionMatrix(1.0f) * camera.ViewMatrix() * glm::vec4(point, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * Size, (0.5f - ndc.y * 0.5f) * Size};
}

/// Mean brightness of the green (floor) pixels within `radius` pixels of `at`.
float FloorBrightness(const RgbaImage& image, glm::vec2 at, float radius) {
    float sum = 0.0f;
    int count = 0;
    for (int y = static_cast<int>(at.y - radius); y <= static_cast<int>(at.y + radius); ++y)
        for (int x = static_cast<int>(at.x - radius); x <= static_cast<int>(at.x + radius); ++x) {
            if (x < 0 || y < 0 || x >= Size || y >= Size) continue;
            const Color c = image.At(x, y);
            if (c.g < c.r || c.g < c.b) continue;  // the red caster, the sky
            sum += c.r + c.g + c.b;
            ++count;
        }
    return count > 0 ? sum / static_cast<float>(count) : -1.0f;
}

class GlShadowTest : public GlRendererTest {};

TEST_F(GlShadowTest, ABlobDarkensTheFloorRightUnderItsCasterAlsoOnASunkTile) {
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> tiles;
    GameObject* caster = nullptr;
    const RgbaImage& lit = Show([&](Scene& scene) {
        camera = &AddCameraAndLight(scene);
        // Straight down, so that the blob lies right under its caster.
        scene.Find("Sun")->GetTransform().SetRotation(Rotation::Euler(90.0f, 0.0f, 0.0f));
        AddField(scene, 12, &tiles);
        caster = &scene.CreateObject("Caster");
        caster->GetTransform().SetPosition({100.0f, 0.8f, 6.5f});
        auto& body = caster->AddComponent<MeshRenderer>();
        body.SetMesh(Mesh::Box({1.4f, 0.4f, 1.4f}));
        body.SetSharedMaterial(std::make_shared<Material>("Caster", Color(0.9f, 0.1f, 0.1f)));
    });
    ASSERT_FALSE(lit.Empty());
    // The tile nearest (1.2, 6.5): beside the caster, so the camera sees its floor.
    MeshRenderer* under = tiles.front();
    for (MeshRenderer* t : tiles)
        if (glm::length(t->GetTransform().Position() - glm::vec3(1.2f, -0.25f, 6.5f)) <
            glm::length(under->GetTransform().Position() - glm::vec3(1.2f, -0.25f, 6.5f)))
            under = t;
    const glm::vec3 floorPoint = under->GetTransform().Position() + glm::vec3(0.0f, 0.25f, 0.0f);
    const float open = FloorBrightness(lit, PixelOf(*camera, floorPoint), 3.0f);
    ASSERT_GT(open, 0.0f);

    // The caster over the tile's edge: its floor darkens.
    caster->GetTransform().SetPosition(floorPoint + glm::vec3(-0.6f, 0.8f, 0.0f));
    const float shaded = FloorBrightness(Frame(), PixelOf(*camera, floorPoint), 3.0f);
    EXPECT_LT(shaded, open * 0.9f) << "open " << open << ", under the caster " << shaded;

    // The tile sinks (not so deep that its neighbours hide it): the blob follows it down.
    under->GetTransform().SetPosition(under->GetTransform().Position() - glm::vec3(0.0f, 0.4f, 0.0f));
    const glm::vec3 sunk = floorPoint - glm::vec3(0.0f, 0.4f, 0.0f);
    caster->GetTransform().SetPosition({100.0f, 0.8f, 6.5f});
    const float sunkOpen = FloorBrightness(Frame(), PixelOf(*camera, sunk), 2.0f);
    caster->GetTransform().SetPosition(floorPoint + glm::vec3(-0.6f, 0.8f, 0.0f));
    const float sunkShaded = FloorBrightness(Frame(), PixelOf(*camera, sunk), 2.0f);
    ASSERT_GT(sunkOpen, 0.0f);
    EXPECT_LT(sunkShaded, sunkOpen * 0.9f) << "open " << sunkOpen << ", under the caster " << sunkShaded;
}

/// One green floor mesh of `n` x `n` squares of `step` metres from its corner at the origin along
/// +x and +z, facing up: a big receiver of one instance, as the land is.
std::shared_ptr<Mesh> FloorMesh(int n, float step) {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const auto first = static_cast<std::uint32_t>(positions.size());
            const float x0 = static_cast<float>(x) * step, z0 = static_cast<float>(z) * step;
            positions.insert(positions.end(), {{x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0}});
            // Clockwise seen from above.
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    auto mesh = std::make_shared<Mesh>("Floor");
    const std::size_t corners = positions.size();
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::vector<glm::vec3>(corners, glm::vec3(0, 1, 0)));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

/// A sun straight down with the caster just above the floor, and a low sun with the caster high
/// up, whose blob leans well away from under it (the blob is found at each height the floor
/// has, so a lean the wrong way would lose it).
struct BlobCase {
    const char* Name;
    float SunPitchDegrees;
    float HeightMetres;
};

class GlBigFloorShadowTest : public GlRendererTest, public ::testing::WithParamInterface<BlobCase> {};

TEST_P(GlBigFloorShadowTest, ABlobLandsOnOneBigFloorMeshTurnedAndMovedSendingOnlyTheFacesUnderIt) {
    constexpr int Squares = 20;
    const BlobCase& c = GetParam();
    Camera* camera = nullptr;
    GameObject* caster = nullptr;
    const glm::vec3 floorPoint(1.2f, -0.5f, 8.0f);
    const RgbaImage& lit = Show([&](Scene& scene) {
        camera = &AddCameraAndLight(scene);
        scene.Find("Sun")->GetTransform().SetRotation(Rotation::Euler(c.SunPitchDegrees, 0.0f, 0.0f));
        // Turned a quarter round and moved so that its middle lies ahead of the camera: the faces
        // under a blob are found in the mesh's own space, not the world's.
        auto& floor = scene.CreateObject("Floor");
        const glm::quat turn = Rotation::Euler(0.0f, 90.0f, 0.0f);
        floor.GetTransform().SetPositionAndRotation(glm::vec3(0.0f, -0.5f, 9.0f) - turn * glm::vec3(5.0f, 0.0f, 5.0f), turn);
        auto& renderer = floor.AddComponent<MeshRenderer>();
        renderer.SetMesh(FloorMesh(Squares, 0.5f));
        renderer.SetSharedMaterial(std::make_shared<Material>("Floor", Color(0.1f, 0.8f, 0.2f)));
        renderer.SetCastShadows(false);
        caster = &scene.CreateObject("Caster");
        caster->GetTransform().SetPosition({100.0f, 0.8f, 6.5f});
        auto& body = caster->AddComponent<MeshRenderer>();
        body.SetMesh(Mesh::Box({1.4f, 0.4f, 1.4f}));
        body.SetSharedMaterial(std::make_shared<Material>("Caster", Color(0.9f, 0.1f, 0.1f)));
    });
    ASSERT_FALSE(lit.Empty());
    const float open = FloorBrightness(lit, PixelOf(*camera, floorPoint), 3.0f);
    ASSERT_GT(open, 0.0f);

    // Where the blob's middle falls: down the light's slope from the caster's middle.
    const glm::vec3 light = app->GetScene().Find("Sun")->GetComponent<Light>()->Direction();
    const glm::vec2 lean = glm::vec2(light.x, light.z) / -light.y * c.HeightMetres;
    caster->GetTransform().SetPosition(floorPoint + glm::vec3(-lean.x, c.HeightMetres, -lean.y));
    const float shaded = FloorBrightness(Frame(), PixelOf(*camera, floorPoint), 3.0f);
    EXPECT_LT(shaded, open * 0.85f) << "open " << open << ", under the blob " << shaded;
    // The blob is under two metres wide: a few dozen of the floor's 800 faces, not all of them.
    const RenderStats& stats = platform->Renderer().Stats();
    EXPECT_GT(stats.ShadowTriangles, 0);
    EXPECT_LT(stats.ShadowTriangles, Squares * Squares * 2 / 8);
}

INSTANTIATE_TEST_SUITE_P(Suns, GlBigFloorShadowTest,
                         ::testing::Values(BlobCase{"Overhead", 90.0f, 0.8f}, BlobCase{"LowSunHighCaster", 60.0f, 2.5f}),
                         [](const ::testing::TestParamInfo<BlobCase>& info) { return std::string(info.param.Name); });

TEST_F(GlRendererTest, ParticleSystemsDrawnAlikeShareOneDraw) {
    std::vector<ParticleSystem*> systems;
    Show([&](Scene& scene) {
        AddCameraAndLight(scene);
        for (int i = 0; i < 4; ++i) {
            auto& object = scene.CreateObject("Sparks");
            object.GetTransform().SetPosition({static_cast<float>(i) - 1.5f, 1.0f, 6.0f + static_cast<float>(i)});
            auto& system = object.AddComponent<ParticleSystem>();
            system.Settings().StartLifetime = {5.0f, 5.0f};
            system.Settings().StartSpeed = {0.0f, 0.0f};
            systems.push_back(&system);
        }
    });
    for (ParticleSystem* system : systems) system->Emit(5);
    Frame();
    const RenderStats stats = platform->Renderer().Stats();
    EXPECT_EQ(stats.Particles, 20);
    // The sky, and one draw for all four systems (they share a look and no mesh is in the way).
    EXPECT_EQ(stats.DrawCalls, 2);
}

// The renderer keeps its batches per world. A scene built again in the very memory of the last
// one, with as many renderers and the same shared mesh (as content templates share theirs), must
// still get batches of its own: the old ones point at renderers that are gone (the ASan build
// flags any touch) and at the old floor's material.
TEST_F(GlRendererTest, ASceneBuiltAgainWhereTheLastOneWasDrawsItsOwnFloor) {
    GlRenderer& renderer = platform->Renderer();
    const auto floorMesh = Mesh::Box({20.0f, 1.0f, 20.0f});
    const auto redFloor = std::make_shared<Material>("Red", Color(0.9f, 0.1f, 0.1f));
    const auto greenFloor = std::make_shared<Material>("Green", Color(0.1f, 0.8f, 0.2f));
    std::optional<Scene> scene;
    const Scene* firstAddress = nullptr;
    const std::uint64_t rebuildsBefore = renderer.BatchRebuilds();
    for (const bool red : {true, false}) {
        SCOPED_TRACE(red ? "first scene, red floor" : "second scene, green floor");
        scene.emplace("Again");
        if (!firstAddress) firstAddress = &*scene;
        ASSERT_EQ(&*scene, firstAddress);
        Scene::SetCurrent(&*scene);
        AddCameraAndLight(*scene);
        auto& floor = scene->CreateObject("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 8.0f});
        auto& floorRenderer = floor.AddComponent<MeshRenderer>();
        floorRenderer.SetMesh(floorMesh);
        floorRenderer.SetSharedMaterial(red ? redFloor : greenFloor);
        renderer.Render(*scene, Size, Size, nullptr);
        const RgbaImage image = renderer.ReadPixels(Size, Size);
        const Color below = image.At(Size / 2, Size - 3);
        EXPECT_EQ(IsReddish(below), red);
        EXPECT_EQ(IsGreenish(below), !red);
        EXPECT_EQ(renderer.Stats().Instances, 1);
        Scene::SetCurrent(nullptr);
        scene.reset();
    }
    EXPECT_EQ(renderer.BatchRebuilds(), rebuildsBefore + 2);
}

// Fog is worked out per vertex on faces short beside the fog's depth and per pixel on longer
// ones: one floor of two 400 m triangles (fog at its corners would cover all of it) and the same
// floor cut into 10 m squares must look the same, clear near the eye and fogged far away. Unlit,
// so that only the fog is compared.
TEST_F(GlRendererTest, AFloorInOnePieceAndInSmallFacesFogsAlike) {
    Camera* camera = nullptr;
    const auto show = [&](int squares) {
        return Show([&camera, squares](Scene& scene) {
            camera = &AddCameraAndLight(scene);
            auto& world = scene.System<RenderWorld>();
            world.SetFogEnabled(true);
            world.SetFogColor(Color::White());
            world.SetFogDistances(20.0f, 80.0f);
            auto& floor = scene.CreateObject("Floor");
            floor.GetTransform().SetPosition({-200.0f, 0.0f, -200.0f});
            auto& renderer = floor.AddComponent<MeshRenderer>();
            renderer.SetMesh(FloorMesh(squares, 400.0f / static_cast<float>(squares)));
            auto material = std::make_shared<Material>("Floor", Color(0.1f, 0.8f, 0.2f));
            material->SetShading(Shading::Unlit);
            renderer.SetSharedMaterial(material);
        });
    };
    const RgbaImage whole = show(1);
    const glm::vec2 near = PixelOf(*camera, {0.0f, 0.0f, 6.0f}), far = PixelOf(*camera, {0.0f, 0.0f, 76.0f});
    const RgbaImage cut = show(40);
    for (const RgbaImage* image : {&whole, &cut}) {
        EXPECT_TRUE(IsGreenish(image->At(static_cast<int>(near.x), static_cast<int>(near.y)))) << "clear near the eye";
        const Color fogged = image->At(static_cast<int>(far.x), static_cast<int>(far.y));
        EXPECT_GT(fogged.r, 0.8f) << "in the fog far away";
    }
    float worst = 0.0f;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const Color a = whole.At(x, y), b = cut.At(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LT(worst, 0.06f);
}

/// A flat hexagon facing up, corners `radius` from its middle, as a fan banded `width` in from
/// its edges: the face reads its texture at `uv`, the band at `uv + shift`.
std::shared_ptr<Mesh> BandedHexagon(float radius, float width, glm::vec2 uv, glm::vec2 shift) {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> bands;
    std::vector<std::uint32_t> indices;
    const float apothem = radius * std::cos(glm::radians(30.0f));
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.0f * static_cast<float>(i)), b = glm::radians(60.0f * static_cast<float>(i + 1));
        const glm::vec3 p(radius * std::cos(a), 0.0f, radius * std::sin(a)), q(radius * std::cos(b), 0.0f, radius * std::sin(b));
        const glm::vec3 out = glm::normalize(p + q);
        const glm::vec3 bandNormal = glm::normalize(out + glm::vec3(0, 1, 0));
        const auto first = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), {glm::vec3(0.0f), p, q});
        bands.insert(bands.end(), {glm::vec4(bandNormal, apothem), glm::vec4(bandNormal, 0.0f), glm::vec4(bandNormal, 0.0f)});
        // Clockwise seen from above: the front faces up.
        const bool up = glm::cross(p, q).y > 0.0f;
        indices.insert(indices.end(), {first, up ? first + 1 : first + 2, up ? first + 2 : first + 1});
    }
    auto mesh = std::make_shared<Mesh>("Banded");
    mesh->SetPositions(positions);
    mesh->SetNormals(std::vector<glm::vec3>(positions.size(), glm::vec3(0, 1, 0)));
    mesh->SetUvs(std::vector<glm::vec2>(positions.size(), uv));
    mesh->SetIndices(indices);
    mesh->SetEdgeBands(bands, {width, shift});
    mesh->RecalculateBounds();
    return mesh;
}

enum class BandTexture { SmallTable, MarkedTable, Picture };
struct BandCase {
    const char* name;
    BandTexture texture;
    bool fogPerPixel;
    bool bandShows;
};

class GlEdgeBandTest : public GlRendererTest, public ::testing::WithParamInterface<BandCase> {};

// A face with an edge band shows the band's colour near its edges and its own in the middle,
// with fog per vertex and per pixel, in a small colour table and in a bigger texture marked as
// one (read at the corners alike); a picture shows without the band. Left half of the texture
// green (the face), right half red (the band); unlit, so that only the texture counts.
TEST_P(GlEdgeBandTest, TheBandShowsAlongTheEdgesOfAColourTabledFace) {
    const BandCase& c = GetParam();
    const int texels = c.texture == BandTexture::SmallTable ? 2 : 32;
    auto table = std::make_shared<Texture>("Halves", texels, 1);
    for (int x = 0; x < texels; ++x)
        table->SetPixel(x, 0, x < texels / 2 ? Color(0.1f, 0.8f, 0.2f) : Color(0.9f, 0.1f, 0.1f));
    table->SetFilter(TextureFilter::Point);
    table->SetMipmaps(false);
    table->SetColorTable(c.texture == BandTexture::MarkedTable);
    const float radius = 1.5f, width = 0.3f;
    Camera* camera = nullptr;
    const RgbaImage& image = Show([&](Scene& scene) {
        camera = &AddCameraAndLight(scene);
        camera->GetTransform().SetPositionAndRotation({0.0f, 6.0f, 6.0f}, Rotation::Euler(90.0f, 0.0f, 0.0f));
        if (c.fogPerPixel) {
            // Deeper than the camera's height but shorter than the faces' edges.
            auto& world = scene.System<RenderWorld>();
            world.SetFogEnabled(true);
            world.SetFogColor(Color(0.5f, 0.5f, 0.5f));
            world.SetFogDistances(5.5f, 6.5f);
        }
        auto& tile = scene.CreateObject("Tile");
        tile.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
        auto& renderer = tile.AddComponent<MeshRenderer>();
        renderer.SetMesh(BandedHexagon(radius, width, {0.25f, 0.5f}, {0.5f, 0.0f}));
        auto material = std::make_shared<Material>("Banded", Color::White(), Shading::Unlit);
        material->SetMainTexture(table);
        renderer.SetSharedMaterial(material);
    });
    const float apothem = radius * std::cos(glm::radians(30.0f));
    const auto at = [&](float fromEdge, float degrees) {
        const glm::vec3 out(std::cos(glm::radians(degrees)), 0.0f, std::sin(glm::radians(degrees)));
        const glm::vec2 pixel = PixelOf(*camera, glm::vec3(0.0f, 0.0f, 6.0f) + out * (apothem - fromEdge));
        return image.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    };
    const Color middle = at(apothem, 0.0f);
    EXPECT_GT(middle.g, middle.r + 0.2f) << "the face's own colour in the middle";
    for (float degrees : {30.0f, 150.0f, 270.0f}) {
        const Color inside = at(0.5f * apothem, degrees), band = at(0.5f * width, degrees);
        EXPECT_GT(inside.g, inside.r + 0.2f) << "off the band at " << degrees << " degrees";
        if (c.bandShows)
            EXPECT_GT(band.r, band.g + 0.2f) << "on the band at " << degrees << " degrees";
        else
            EXPECT_GT(band.g, band.r + 0.2f) << "a picture shows no band, at " << degrees << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(Textures, GlEdgeBandTest,
                         ::testing::Values(BandCase{"SmallTableFogPerVertex", BandTexture::SmallTable, false, true},
                                           BandCase{"SmallTableFogPerPixel", BandTexture::SmallTable, true, true},
                                           BandCase{"MarkedTable", BandTexture::MarkedTable, false, true},
                                           BandCase{"Picture", BandTexture::Picture, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sky is left out while it shows nowhere (the camera looks down at a floor wider than the
// view) and is back within a look's interval once the camera turns up to the horizon.
TEST_F(GlRendererTest, TheSkyLeftOutWhileHiddenComesBackWhenTheCameraLooksUp) {
    Camera* camera = nullptr;
    Show([&](Scene& scene) {
        camera = &AddCameraAndLight(scene);
        camera->GetTransform().SetRotation(Rotation::Euler(80.0f, 0.0f, 0.0f));
        auto& floor = scene.CreateObject("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        auto& renderer = floor.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh::Box({400.0f, 1.0f, 400.0f}));
        auto material = std::make_shared<Material>("Floor", Color(0.1f, 0.8f, 0.2f));
        material->SetShading(Shading::Unlit);
        renderer.SetSharedMaterial(material);
    });
    const int withSky = platform->Renderer().Stats().DrawCalls;
    int fewest = withSky;
    for (int i = 0; i < GlRenderer::SkyRecheckFrames; ++i) {
        const RgbaImage& image = Frame();
        const Color c = image.At(Size / 2, 2);
        EXPECT_TRUE(IsGreenish(c)) << "the floor fills the view, frame " << i << ": " << c.r << " " << c.g << " " << c.b;
        fewest = std::min(fewest, platform->Renderer().Stats().DrawCalls);
    }
    EXPECT_EQ(fewest, withSky - 1) << "the hidden sky is left out";

    camera->GetTransform().SetRotation(Rotation::Euler(20.0f, 0.0f, 0.0f));
    for (int i = 0; i < GlRenderer::SkyRecheckFrames + 1; ++i) Frame();
    const RgbaImage& image = Frame();
    // The top rows look above the horizon: the gradient up to the clear colour, bluer than the
    // horizon's colour a frame without the sky shows.
    const Color top = image.At(Size / 2, 2);
    const Color horizon = Color::Lerp(Color::FromHex(0x3080ff), Color::White(), 0.45f);
    EXPECT_LT(top.r, horizon.r - 0.05f);
    EXPECT_GT(top.b, 0.9f);
}

TEST(SoftwareRasterizerTest, IsToldFromTheRendererName) {
    struct Case {
        const char* name;
        bool cpu;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"SwiftShader Device (Subzero)", true}, Case{"Mesa X11 Software Rasterizer", true},
                          Case{"Mali-G78", false}, Case{"Adreno (TM) 650", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false}, Case{"", false}})
        EXPECT_EQ(IsSoftwareRasterizer(c.name), c.cpu) << c.name;
}

// Handing the frame to the rasterizer in parts only changes when its threads start: a scene of
// every kind of draw (an instanced field with hidden sides, boxes of their own batches, a blob,
// the sky, particles, a label, the 2D layer) flushed after every batch looks exactly as it does
// flushed once at the end.
TEST_F(GlRendererTest, AFrameHandedOverInPartsLooksTheSameAsOneHandedOverWhole) {
    GlRenderer& renderer = platform->Renderer();
    EXPECT_EQ(renderer.HandoffTriangles(),
              IsSoftwareRasterizer(platform->GlDescription()) ? GlRenderer::SoftwareHandoffTriangles : 0)
        << platform->GlDescription();
    platform->SetOverlayBuilder([](Draw2D& list, int, int) {
        list.FillRoundedRect({20, 20, 100, 60}, 20, Color(1, 1, 0, 0.8f));
        list.DrawText("Quorvane", {128, 200}, 24, Color::White(), TextAlign::Center);
    });
    ParticleSystem* sparks = nullptr;
    Show([&](Scene& scene) {
        AddCameraAndLight(scene);
        AddField(scene, 12);
        for (int i = 0; i < 3; ++i) {
            auto& box = scene.CreateObject("Box");
            box.GetTransform().SetPosition({static_cast<float>(i) * 1.5f - 1.5f, 0.6f, 5.0f + static_cast<float>(i)});
            auto& body = box.AddComponent<MeshRenderer>();
            body.SetMesh(Mesh::Box({0.8f + 0.1f * static_cast<float>(i), 0.5f, 1.2f}));
            body.SetSharedMaterial(std::make_shared<Material>("Box", Color(0.9f, 0.2f * static_cast<float>(i), 0.1f)));
        }
        auto& glass = scene.CreateObject("Glass");
        glass.GetTransform().SetPosition({1.0f, 1.2f, 7.0f});
        auto& pane = glass.AddComponent<MeshRenderer>();
        pane.SetMesh(Mesh::Box({2.0f, 1.0f, 0.2f}));
        auto see = std::make_shared<Material>("Glass", Color(0.2f, 0.4f, 1.0f, 0.5f));
        see->SetShading(Shading::Transparent);
        pane.SetSharedMaterial(see);
        auto& smoke = scene.CreateObject("Sparks");
        smoke.GetTransform().SetPosition({-1.0f, 1.5f, 6.0f});
        sparks = &smoke.AddComponent<ParticleSystem>();
        sparks->Settings().StartLifetime = {5.0f, 5.0f};
        sparks->Settings().StartSpeed = {0.0f, 0.0f};
        auto& plate = scene.CreateObject("Name");
        plate.GetTransform().SetPosition({0.0f, 2.5f, 8.0f});
        auto& label = plate.AddComponent<TextLabel>();
        label.SetText("SNAPPER");
        label.SetSize(0.8f);
    });
    sparks->Emit(6);

    renderer.SetHandoffTriangles(0);
    const RgbaImage whole = Frame();
    EXPECT_EQ(renderer.Stats().Handoffs, 0);
    renderer.SetHandoffTriangles(1);
    const RgbaImage parts = Frame();
    EXPECT_GE(renderer.Stats().Handoffs, 5) << "a flush after every batch";
    ASSERT_EQ(whole.Pixels.size(), parts.Pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.Pixels.size(); i += 4)
        if (!std::equal(&whole.Pixels[i], &whole.Pixels[i] + 4, &parts.Pixels[i])) ++differing;
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(renderer.Stats().Particles, 0);
    EXPECT_EQ(renderer.Stats().Labels, 1);
}

}  // namespace
}  // namespace Engine
