/*
 * Draws the store with the GL renderer in a portrait and a landscape window and checks pixels of
 * its first two skin cells and the height of its panel. For each window the fixture loads the
 * game's configuration, then opens an empty preference store and a window. The test builds the
 * main scene with screens that show the store alone, runs frames until its elements are active and
 * captures one. The scene gets raw pointers to the configuration and the preferences, so both must
 * outlive the application. Without a display the tests skip.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "support/TestWindow.h"
#include "engine/render/gl/RgbaImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SwipeDetector.h"
#include "engine/ui/UiBuilder.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/content/MainScene.h"
#include "game/content/StoreTemplates.h"
#include "game/core/IMeta.h"
#include "game/core/FollowCamera.h"
#include "game/core/Meta.h"
#include "game/core/MoveAroundCamera.h"
#include "game/core/Player.h"
#include "game/core/SessionScreens.h"
#include "game/ui/ShopSkinCell.h"
#include "game/ui/StoreSection.h"
#include "game/ui/StoreView.h"
#include "game/ui/SwipeView.h"

namespace Quorvane {
namespace {

using namespace Engine;

/// A session whose menu is the store alone, opened as soon as it is shown.
class StoreOnlyScreens final : public Core::SessionScreens {
public:
    explicit StoreOnlyScreens(Scene& scene) : scene(scene) {}
    // The detector must exist before Setup, which takes it, and Setup must hand over the data
    // before the store opens. `store` is set here, so it stays null until the session asks for its
    // menu.
    void ShowMenu(Core::IMeta& meta, const Configuration::GameConfig& config, Core::MoveAroundCamera& storeCamera,
                  const Configuration::LevelInfo&, const Configuration::LevelInfo&) override {
        GameObject& ui = scene.CreateObject("Canvas");
        UiBuilder::MakeCanvas(ui, {1080.0f, 1920.0f}, 0.5f);
        ui.AddComponent<EventSystem>();
        auto& detector = ui.AddComponent<SwipeDetector>();
        store = &Content::BuildStoreView(ui);
        store->Setup(meta, config, storeCamera, nullptr, &detector);
        store->OpenStore();
    }
    void ShowGame(Core::IMeta&, const Configuration::GameConfig&, Core::IGame&) override {}
    void ShowTutorial(const Configuration::GameConfig&, Core::IMeta&) override {}
    void ShowFinal(Core::IMeta&, Core::IGame&, const Configuration::GameConfig&, int,
                   const std::vector<UI::RacerInfo>&) override {}
    // The popups show nothing, return false and drop their callback without calling it.
    bool ShowGlovesRewardPopup(Core::IMeta&, Model::GamePlace, std::function<void()>) override { return false; }
    bool ShowRocketRewardPopup(Core::IMeta&, Model::GamePlace, std::function<void()>) override { return false; }
    bool ShowGDPRPopup(const Configuration::GameConfig&, Core::IMeta&) override { return false; }

    Scene& scene;
    UI::StoreView* store = nullptr;
};

// An unset or empty variable falls back to the path compiled in for this source file, three levels
// up: from the file to backends, to tests, to the root.
std::filesystem::path SourceRoot() {
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    return root && *root ? std::filesystem::path(root)
                         : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, and of the picture's file name.
struct WindowCase {
    const char* name;
    int width;
    int height;
};

class StoreRenderTest : public ::testing::TestWithParam<WindowCase> {
protected:
    const int Width = GetParam().width;
    const int Height = GetParam().height;

    void SetUp() override {
        std::random_device entropy;
        // The random name keeps runs apart, so each test starts from preferences with nothing
        // saved by another.
        dataDir = std::filesystem::temp_directory_path() / ("quorvane-store-render-" + std::to_string(entropy()));
        std::filesystem::create_directories(dataDir);
        Content::RegisterAll();
        config = std::make_unique<Configuration::GameConfig>(
            Configuration::GameConfigLoader::LoadFile(SourceRoot() / "assets" / "game_config.json", Content::CheckSkin));
        preferences = std::make_unique<PreferenceStore>(dataDir / "preferences.sqlite3");
        app = std::make_unique<Application>();
        std::string error;
        platform = Testing::OpenTestWindow(*app, Testing::TestWindowOptions(Width, Height, false), error);
        // A skip leaves SetUp at once, but TearDown still runs and removes the directory.
        if (!platform) GTEST_SKIP() << "no display for the renderer (" << error << "); run under xvfb-run";
    }
    void TearDown() override {
        // The platform was opened on the application, so it goes first.
        platform.reset();
        app.reset();
        // With an error code remove_all reports a failure instead of throwing, so a leftover file
        // cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Configuration::GameConfig> config;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<Application> app;
    std::unique_ptr<SdlPlatform> platform;
};

TEST_P(StoreRenderTest, SkinCellsShowTheirCarModelsAndLockedCellsTheirLock) {
    StoreOnlyScreens* screens = nullptr;
    Application::RegisterScene("StoreRender", [&](Scene& scene) {
        Content::MainSceneSettings settings;
        settings.Config = config.get();
        settings.Store = preferences.get();
        // The session owns the screens, so the test keeps a plain pointer taken before ownership
        // passes on. The references captured here are to locals, so the scene must be built while
        // this test runs.
        settings.MakeScreens = [&scene, &screens] {
            auto made = std::make_unique<StoreOnlyScreens>(scene);
            screens = made.get();
            return made;
        };
        Content::BuildMainScene(scene, settings);
    });
    app->LoadScene("StoreRender");
    // The checks go from the outside in because each pointer is null until an earlier frame or
    // call has filled it. The limit of 600 frames turns a store that never opens into a failure
    // instead of a hang.
    ASSERT_TRUE(app->RunUntil([&] { return screens && screens->store && screens->store->generalElements &&
                                           screens->store->generalElements->ActiveInHierarchy(); },
                              600));
    app->RunFrames(30);
    // The capture is asked for before the frame that it is to record.
    platform->CaptureNextFrame();
    app->RunFrame();
    const RgbaImage& frame = platform->CapturedFrame();
    ASSERT_FALSE(frame.Empty());
    if (const char* out = std::getenv("QUORVANE_STORE_PICTURE")) frame.SavePng(std::string(out) + GetParam().name + ".png");

    UI::SwipeView& grid = *screens->store->carSkinSection->swipeView;
    // Corners 0 and 2 lie opposite each other, so the fraction runs across the cell whatever its
    // size. In the 960-high window a point at y 100 is read from row 859.
    const auto pixelAt = [&](UI::Cell& cell, glm::vec2 fraction) {
        const auto corners = cell.GetGameObject().GetComponent<RectTransform>()->ScreenCorners();
        const glm::vec2 p = corners[0] + (corners[2] - corners[0]) * fraction;
        // Screen pixels count from the bottom; the picture's rows from the top.
        return frame.At(static_cast<int>(p.x), Height - 1 - static_cast<int>(p.y));
    };
    // A spot near the cell's corner gives the bare card's colour, the baseline for both checks.
    // The car and the lock are read at one and the same place in their cells.
    const Color card = pixelAt(*grid.cells[0], {0.08f, 0.92f});
    const Color car = pixelAt(*grid.cells[0], {0.5f, 0.45f});
    const Color lock = pixelAt(*grid.cells[1], {0.5f, 0.45f});
    // The three channel differences are added, so 0.3 is an average of 0.1 a channel.
    const auto distance = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_GT(distance(car, card), 0.3f) << "the first owned skin's car is drawn in its cell";
    EXPECT_GT(distance(lock, card), 0.15f) << "the second cell shows its lock";
    // The layout leaves the upper part of the screen to the car, whatever the window's shape.
    const auto panelTop = screens->store->openSkinsSection->GetRectTransform()->ScreenBounds();
    // Bounds count from the bottom: the panel must end below 691.2 of 960 pixels, or 518.4 of 720.
    EXPECT_LT(panelTop.YMax(), static_cast<float>(Height) * 0.72f);

    // This picture is for viewing and nothing is checked on it. It comes last because it switches
    // the store to another section.
    if (const char* out = std::getenv("QUORVANE_STORE_TRAILS_PICTURE")) {
        screens->store->OpenTrailsSection();
        app->RunFrames(60);
        platform->CaptureNextFrame();
        app->RunFrame();
        platform->CapturedFrame().SavePng(std::string(out) + GetParam().name + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StoreRenderTest,
                         ::testing::Values(WindowCase{"Portrait", 540, 960}, WindowCase{"Landscape", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvane
