// quorvane-preview: puts the game's own templates (a skin, every skin, every trail, a scenery
// under the field, an effect) in front of a camera and writes what the GL renderer draws to a
// PNG (also the ad stand-in's house ads over the field); or lays every sprite out on one sheet,
// or every widget of the interface toolkit. For looking at the art up close while making it.

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Rotation.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/RgbaImage.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/core/Car.h"
#include "game/core/CarView.h"
#include "game/core/bonuses/Rocket.h"
#include "game/core/bonuses/RocketLauncher.h"
#include "tools/preview/WidgetGallery.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"
#include "game/sdk/AdDisplay.h"
#include "game/ui/common/ScreenController.h"
#include "game/sdk/HouseAdView.h"
#include "game/sdk/HouseBanner.h"

namespace {

using namespace Quorvane;

// Filled once by the command line and read by the scene builder in main when a scene loads. The
// mode fields aren't exclusive: main tests them in a fixed order and the first match wins, so
// --skins with --trails shows the skins.
struct Options {
    std::string out = "preview.png";
    int width = 960;
    int height = 720;
    int frames = 30;
    std::string car;
    bool skins = false;
    bool trails = false;
    bool boosters = false;
    std::string scenery;
    std::string effect;
    bool sprites = false;
    bool closeUps = false;
    bool widgets = false;
    // Turns the car in the --car and --boosters pictures; the other modes pass their own angles.
    float yawDegrees = -5.0f;
    std::string houseAd;
    std::string popup;
    // Each press costs two frames, and these run before the ones counted by `frames`.
    int tabs = 0;
};

/// Camera at `eye` looking at `target`, a sun, a soft sky.
Engine::Camera& AddView(Engine::Scene& scene, const glm::vec3& eye, const glm::vec3& target, float fov) {
    auto& world = scene.System<Engine::RenderWorld>();
    world.SetAmbientColor({0.55f, 0.58f, 0.66f});
    world.SetFogEnabled(true);
    world.SetFogColor(Engine::Color::FromHex(0xd9f0ff));
    world.SetFogDistances(60.0f, 200.0f);
    auto& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(Engine::Rotation::Euler(55.0f, -35.0f, 0.0f));
    sun.AddComponent<Engine::Light>().SetColor({1.0f, 0.97f, 0.9f});
    auto& eyeObject = scene.CreateObject("Camera");
    // LookRotation takes a direction, not a point, hence the subtraction; `eye` and `target` must
    // differ or there is no direction to look in.
    eyeObject.GetTransform().SetPositionAndRotation(eye, Engine::Rotation::LookRotation(target - eye));
    auto& camera = eyeObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(fov);
    camera.SetClearColor(Engine::Color::FromHex(0x5fb0f5));
    // Lies beyond both fog distances set above, so the far plane doesn't cut scenery off before
    // the fog has had its full range.
    camera.SetFarClipPlane(400.0f);
    return camera;
}

// Looks the template up by name and makes it in the scene, turned about the vertical axis by
// `yawDegrees`. An unknown name throws, so callers use the returned object without a check.
Engine::GameObject& Spawn(Engine::Scene& scene, std::string_view name, const glm::vec3& at, float yawDegrees = 0.0f) {
    Engine::TemplatePtr t = Engine::TemplateLibrary::Find(name);
    if (!t) throw std::runtime_error("no template named " + std::string(name));
    return scene.Instantiate(*t, at, Engine::Rotation::Euler(0.0f, yawDegrees, 0.0f));
}

/// A patch of floor tiles around `centre`, laid like the field.
void AddTiles(Engine::Scene& scene, const glm::vec3& centre, int rows, int columns) {
    // The square root of 3: the width across the flats of a hexagon with sides of length 1. Rows
    // of such tiles lie 1.5 apart, which is the factor in `z` below.
    const float w = 1.7320508f;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // Columns are centred on `centre`, and odd rows move half a tile to the right so that
            // the hexagons interlock. With 4 columns the first tile of an even row is at -1.5 *
            // 1.732 = -2.598 and that of an odd row at -1.732.
            const float x = centre.x + (static_cast<float>(j) - static_cast<float>(columns - 1) * 0.5f) * w + (i % 2 ? w * 0.5f : 0.0f);
            const float z = centre.z + (static_cast<float>(i) - static_cast<float>(rows - 1) * 0.5f) * 1.5f;
            Spawn(scene, "Hexagon", {x, centre.y, z}, 90.0f);
        }
}

/// Drives a skin straight ahead and keeps its two trails at its trail points.
class Drive : public Engine::Component {
public:
    // Units per second; at 6 the car moves 0.1 a frame. Zero keeps it standing while the trails
    // still follow its trail points.
    float speed = 6.0f;
    std::vector<Engine::Ref<Engine::Transform>> trails;
    Engine::Ref<Quorvane::Core::CarView> view;
    // The wheels' angle added up since the start; it grows by 20 a frame at the default speed.
    float spin = 0.0f;

    // Moves the car first and then copies the trail points' positions, so the trails sit where the
    // car is in this frame and not one step behind.
    void Update() override {
        Engine::Transform& t = GetTransform();
        // A fixed step instead of the measured time, so that where a car stands in the picture
        // depends on the number of frames played and not on how fast the machine draws them.
        const float dt = 1.0f / 60.0f;
        t.SetPosition(t.Position() + t.Forward() * (speed * dt));
        spin += speed * dt * 200.0f;
        if (Quorvane::Core::CarView* v = view.Get()) {
            // The rotation is set from the total angle, not added to the wheel's last one, so
            // rounding errors don't build up in it.
            for (auto& wheel : v->SpinningWheels())
                if (wheel) wheel->SetLocalRotation(Engine::Rotation::AngleAxis(spin, {1, 0, 0}));
            // Stops at the shorter of the two lists: a skin with a single trail point leaves the
            // second trail where it was spawned.
            for (std::size_t i = 0; i < trails.size() && i < v->TrailPositions().size(); ++i)
                if (trails[i]) trails[i]->SetPosition(v->TrailPositions()[i]->Position());
        }
    }
};

// The skin must carry a CarView, since the result of the lookup is dereferenced at once; Drive
// reads the wheels and trail points from it.
void DrivingSkin(Engine::Scene& scene, std::string_view skin, std::string_view trail, const glm::vec3& at, float speed) {
    Engine::GameObject& car = Spawn(scene, skin, at);
    auto& drive = car.AddComponent<Drive>();
    drive.speed = speed;
    drive.view = *car.GetComponent<Quorvane::Core::CarView>();
    // The trails are objects of the scene and not children of the car, so they move only because
    // Drive sets their positions.
    for (int i = 0; i < 2; ++i) drive.trails.emplace_back(Spawn(scene, trail, at).GetTransform());
}

// The order here is the order in the line-up and on the close-ups sheet. Both lay skins out four
// to a row, so the twelve names fill three rows; the line-up's positions are worked out for that
// number.
std::vector<std::string> SkinList() {
    return {"SkinClassic", "SkinRacer", "SkinTaxi", "SkinPolice", "SkinJeep", "SkinBuggy",
            "SkinTruck", "SkinRetro", "SkinSnowman", "SkinReindeer", "SkinSleigh", "SkinGingerbread"};
}

// The --trails scene subtracts 4 from the index to centre these nine names, so a longer or shorter
// list needs that number changed too.
std::vector<std::string> TrailList() {
    return {"TrailDefault", "TrailFire", "TrailRainbow", "TrailSmoke", "TrailSparkle",
            "TrailBubbles", "TrailSnowflakes", "TrailCandy", "TrailStars"};
}

/// Every sprite on one sheet, on a grey card so that white glyphs show.
int WriteSpriteSheet(const Options& options) {
    const std::vector<std::string> names = Engine::SpriteLibrary::Names();
    constexpr int Cell = 140;
    const int columns = 6;
    // Division rounded up, so a last row that is only partly filled still gets its space: 12 names
    // give 17 / 6 = 2 rows, 13 give 18 / 6 = 3.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    Engine::RgbaImage sheet(columns * Cell, rows * Cell);
    // Four bytes a pixel, with alpha at full. The blending further down writes the three colour
    // bytes and leaves alpha alone, so the sheet stays opaque.
    for (std::size_t i = 0; i < sheet.Pixels.size(); i += 4) {
        sheet.Pixels[i] = 0x8a;
        sheet.Pixels[i + 1] = 0x9b;
        sheet.Pixels[i + 2] = 0xb4;
        sheet.Pixels[i + 3] = 0xff;
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        auto sprite = Engine::SpriteLibrary::Find(names[n]);
        // Centres the sprite in its cell: one 100 wide gets a margin of 20. One wider than the
        // cell gets a negative margin (200 gives -30) and spills over its neighbours.
        const int ox = static_cast<int>(n % columns) * Cell + (Cell - sprite->Width()) / 2;
        const int oy = static_cast<int>(n / columns) * Cell + (Cell - sprite->Height()) / 2;
        for (int y = 0; y < sprite->Height(); ++y)
            for (int x = 0; x < sprite->Width(); ++x) {
                // Sprites keep their rows bottom-up; the sheet is top-down.
                const Engine::Color c = sprite->GetPixel(x, sprite->Height() - 1 - y);
                const int px = ox + x, py = oy + y;
                // Drops the pixels of an oversized sprite that fall outside the sheet, where the
                // index below would point to another row or out of the buffer.
                if (px < 0 || py < 0 || px >= sheet.Width || py >= sheet.Height) continue;
                std::uint8_t* d = &sheet.Pixels[(static_cast<std::size_t>(py) * sheet.Width + px) * 4];
                for (int k = 0; k < 3; ++k) {
                    const float s = k == 0 ? c.r : k == 1 ? c.g : c.b;
                    // Ordinary blending over the card with colour not yet multiplied by alpha.
                    // White at half alpha over the card's red of 138 gives 127.5 + 69 = 196.5,
                    // rounded to 197; at zero alpha the card stays as it was.
                    d[k] = static_cast<std::uint8_t>(std::lround(s * 255.0f * c.a + d[k] * (1.0f - c.a)));
                }
            }
    }
    std::printf("%zu sprites\n", names.size());
    return sheet.SavePng(options.out) ? 0 : 1;
}

}  // namespace

// Registers the content, opens a hidden window, registers one scene whose content depends on the
// options, and then loads and plays it for a picture. The sprite sheet leaves before the window is
// made; close-ups and the widget gallery branch off later with their own way of playing frames.
int main(int argc, char** argv) {
    Options options;
    CLI::App cli("Looks at the game's art up close");
    cli.add_option("--out", options.out, "PNG to write");
    cli.add_option("--width", options.width);
    cli.add_option("--height", options.height);
    cli.add_option("--frames", options.frames, "frames to play before the picture");
    cli.add_option("--car", options.car, "a close look at one skin");
    cli.add_option("--yaw", options.yawDegrees, "the close look's turn of the car, degrees");
    cli.add_flag("--skins", options.skins, "every skin in a line-up");
    cli.add_flag("--trails", options.trails, "every trail behind a car");
    cli.add_flag("--boosters", options.boosters, "a car with the gloves ring and the rocket launcher");
    cli.add_option("--scenery", options.scenery, "the field over a scenery, from the match camera");
    cli.add_option("--effect", options.effect, "an effect, --frames after it started");
    cli.add_flag("--sprites", options.sprites, "every sprite on one sheet");
    cli.add_flag("--widgets", options.widgets, "the interface toolkit's widget gallery (try --width 720 --height 1280)");
    cli.add_option("--house-ad", options.houseAd, "the ad stand-in's display: rewarded, interstitial or banner")
        ->check(CLI::IsMember({"rewarded", "interstitial", "banner"}));
    cli.add_option("--tab", options.tabs, "presses Tab this many times first (the keyboard's focus ring)");
    cli.add_option("--popup", options.popup, "a popup template by name (NoInternetConnectionPopup, ...) over the field");
    cli.add_flag("--close-ups", options.closeUps, "a close look at every skin, on one sheet (--width, --height per skin)");
    // The macro returns from main by itself on a bad argument or on --help, so nothing below runs
    // then.
    CLI11_PARSE(cli, argc, argv);

    Engine::Application app;
    // Has to come before the first lookup of a template or sprite by name, the sprite sheet's
    // included.
    Content::RegisterAll();
    // Pixels are blended in memory here, so this mode works without a window or a display.
    if (options.sprites) return WriteSpriteSheet(options);

    Engine::WindowOptions window;
    window.Width = options.width;
    window.Height = options.height;
    // No waiting for the screen's refresh: frames are played just to reach the moment of the
    // picture.
    window.Vsync = false;
    window.Resizable = false;
    window.Hidden = true;
    // A hidden window can't count on having the focus, and a pause would hold up the frames the
    // picture waits for.
    window.PauseOnFocusLoss = false;
    window.AllowInvisible = true;  // a picture: nobody needs to see the window
    std::string error;
    auto platform = Engine::SdlPlatform::Create(window, error);
    if (!platform) {
        std::fprintf(stderr, "no display: %s (run under xvfb-run)\n", error.c_str());
        return 1;
    }
    platform->Attach(app);

    const Configuration::GameConfig config =
        Configuration::GameConfigLoader::LoadFile(std::filesystem::path(QUORVANE_ASSET_DIR) / "game_config.json", Content::CheckSkin);

    // The function runs at each LoadScene and not here. It captures by reference, so it sees the
    // options as they are at that moment, which the close-ups rely on, and `options` and `config`
    // must outlive the loads.
    Engine::Application::RegisterScene("Preview", [&](Engine::Scene& scene) {
        if (options.widgets) {
            // A camera for the scene behind the interface (the gallery covers it all).
            AddView(scene, {0, 5, -10}, {0, 0, 0}, 50.0f);
            Preview::BuildWidgetGallery(scene.CreateObject("Gallery"));
        } else if (!options.car.empty() && !options.boosters) {
            // With --boosters as well, --car doesn't come here: it then names the skin that the
            // booster car wears, in a later branch.
            AddTiles(scene, {0, 0, 0}, 4, 4);
            Spawn(scene, options.car, {0, 0, 0}, options.yawDegrees);
            AddView(scene, {1.7f, 1.45f, 2.6f}, {0.0f, 0.45f, 0.0f}, 40.0f);
        } else if (options.skins) {
            const auto skins = SkinList();
            AddTiles(scene, {0, 0, 0.5f}, 7, 9);
            for (std::size_t i = 0; i < skins.size(); ++i) {
                // Four to a row, centred: index 0 lands at x -3.45, z 2.5, nearest the camera, and
                // index 11 at x 3.45, z -2.5. The division of `i` by 4 is a whole-number one and
                // picks the row.
                const float x = (static_cast<float>(i % 4) - 1.5f) * 2.3f;
                const float z = (1.0f - static_cast<float>(i / 4)) * 2.5f;
                Spawn(scene, skins[i], {x, 0, z}, -25.0f);
            }
            AddView(scene, {-1.5f, 7.0f, 9.5f}, {0.0f, 0.2f, -0.2f}, 42.0f);
        } else if (options.trails) {
            const auto trails = TrailList();
            // Nine cars side by side from x -6.4 to 6.4. At speed 5 they cover 2.5 units in 30
            // frames, so --frames sets how long the trails have grown.
            for (std::size_t i = 0; i < trails.size(); ++i)
                DrivingSkin(scene, "SkinClassic", trails[i], {(static_cast<float>(i) - 4.0f) * 1.6f, 0.0f, -6.0f}, 5.0f);
            AddTiles(scene, {0, 0, 0}, 8, 11);
            AddView(scene, {0.0f, 9.0f, -13.0f}, {0.0f, 0.0f, -2.5f}, 50.0f);
        } else if (options.boosters) {
            AddTiles(scene, {0, 0, 0}, 4, 4);
            auto& car = *Spawn(scene, "PlayerCar", {0, 0, 0}, options.yawDegrees).GetComponent<Core::Car>();
            auto* skin = &scene.Instantiate(*Engine::TemplateLibrary::Find(options.car.empty() ? "SkinRacer" : options.car));
            car.Setup(config, true, skin, nullptr);
            auto& container = scene.CreateObject("Cars");
            // The launcher is handed over as a unique_ptr; it refers to `car` and to the transform
            // of the container, both objects of this scene.
            car.AddRocketBooster(std::make_unique<Core::Bonuses::RocketLauncher>(config, car, true, container.GetTransform()));
            std::printf("car parts drawn: %zu\n", car.GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>().size());
            AddView(scene, {2.2f, 2.3f, 3.4f}, {0.0f, 0.45f, 0.0f}, 42.0f);
        } else if (!options.scenery.empty()) {
            // The tiles, the cars and the camera are raised by the configured field height while
            // the scenery stays at the origin, which puts it below the field.
            const float h = config.FieldHeight();
            AddTiles(scene, {0, h, 0}, 13, 13);
            AddView(scene, {0.0f, h + 7.0f, -14.0f}, {0.0f, h, 0.0f}, 60.0f);
            Spawn(scene, options.scenery, {0, 0, 0});
            DrivingSkin(scene, "SkinTaxi", "TrailDefault", {-2.0f, h, -7.0f}, 0.0f);
            DrivingSkin(scene, "SkinRacer", "TrailFire", {3.0f, h, -3.0f}, 0.0f);
        } else if (!options.effect.empty()) {
            AddTiles(scene, {0, 0, 0}, 5, 5);
            AddView(scene, {0.0f, 3.5f, -7.0f}, {0.0f, 1.2f, 0.0f}, 50.0f);
            // These two are reached through fields of the Rocket component, so a rocket is spawned
            // and its effect started by hand; other names are looked up as templates.
            if (options.effect == "RocketHit" || options.effect == "AirExplosion") {
                auto& rocket = *Spawn(scene, "Rocket", {0, 1.0f, 0}, 90.0f).GetComponent<Core::Bonuses::Rocket>();
                (options.effect == "RocketHit" ? rocket.hitVFX : rocket.outsideExplosionVFX)->Play();
            } else {
                Spawn(scene, options.effect, {0, 0.1f, 0});
            }
        } else if (!options.houseAd.empty()) {
            // The ad stand-in's display over the field: a full-screen ad --frames into its countdown
            // (60 a second), or the banner strip.
            AddTiles(scene, {0, 0, 0}, 7, 9);
            AddView(scene, {0.0f, 7.0f, -9.0f}, {0.0f, 0.0f, 0.0f}, 55.0f);
            if (options.houseAd == "banner") {
                Sdk::HouseBanner::ShowIn(scene);
            } else {
                // The countdown is 5 seconds for a rewarded ad and 3 for an interstitial, so
                // --frames 150 shows either one 2.5 seconds in. The step callback is empty because
                // nothing here waits for the outcome.
                const auto format = options.houseAd == "rewarded" ? Sdk::AdFormat::Rewarded : Sdk::AdFormat::Interstitial;
                auto ad = std::make_shared<Sdk::AdPlayback>(format, "preview", format == Sdk::AdFormat::Rewarded ? 5.0f : 3.0f,
                                                            [](Sdk::AdPlayback::Step, const std::string&) {});
                Sdk::HouseAdView::Make(scene, std::move(ad), false);
            }
        } else if (!options.popup.empty()) {
            // A popup template made as the game makes it, under a screen controller, --frames into
            // its opening (60 a second; it has opened after 20).
            AddTiles(scene, {0, 0, 0}, 7, 9);
            AddView(scene, {0.0f, 7.0f, -9.0f}, {0.0f, 0.0f, 0.0f}, 55.0f);
            Engine::TemplatePtr recipe = Engine::TemplateLibrary::Find(options.popup);
            // Unlike Spawn this doesn't throw: the message is printed and the picture shows the
            // field without a popup.
            if (!recipe) {
                std::fprintf(stderr, "no template named %s\n", options.popup.c_str());
                return;
            }
            Engine::GameObject& ui = scene.CreateObject("UI");
            Engine::UiBuilder::MakeCanvas(ui, {1080.0f, 1920.0f}, 0.5f);
            ui.AddComponent<Engine::EventSystem>();
            // The area fills the canvas and carries the controller; the popup is made as its
            // child, so the controller has to be there first.
            Engine::GameObject& area = Engine::UiBuilder::Fill(ui, "ScreenController").GetGameObject();
            area.AddComponent<UI::Common::ScreenController>();
            scene.Instantiate(*recipe, &area.GetTransform());
        }
    });
    // Loads the scene afresh for each skin and copies the pictures into one sheet. At the default
    // size twelve skins make 3840 x 2160.
    if (options.closeUps) {
        const auto skins = SkinList();
        constexpr int Columns = 4;
        const int rows = static_cast<int>((skins.size() + Columns - 1) / Columns);
        Engine::RgbaImage sheet(options.width * Columns, options.height * rows);
        for (std::size_t i = 0; i < skins.size(); ++i) {
            // The scene builder reads this when the next line loads the scene; --widgets still
            // takes precedence there, and --boosters sends it to another branch.
            options.car = skins[i];
            app.LoadScene("Preview");
            for (int f = 0; f < 3; ++f) app.RunFrame();
            // Asked for before the frame it is meant for: the RunFrame that follows draws the
            // picture.
            platform->CaptureNextFrame();
            app.RunFrame();
            // A reference to the platform's own image, so its rows are copied before the next skin
            // is drawn.
            const Engine::RgbaImage& shot = platform->CapturedFrame();
            const int ox = static_cast<int>(i % Columns) * options.width, oy = static_cast<int>(i / Columns) * options.height;
            // Copied row by row because the sheet is wider than a shot. The smaller of the two
            // sizes counts, so a shot larger than its cell can't write into the next one or past
            // the buffer.
            for (int y = 0; y < shot.Height && y < options.height; ++y)
                std::copy_n(&shot.Pixels[static_cast<std::size_t>(y) * shot.Width * 4], std::min(shot.Width, options.width) * 4,
                            &sheet.Pixels[(static_cast<std::size_t>(oy + y) * sheet.Width + ox) * 4]);
        }
        return sheet.SavePng(options.out) ? 0 : 1;
    }
    app.LoadScene("Preview");
    // Plays its own frames, so --tab and --frames have no effect on the gallery.
    if (options.widgets) return Preview::WriteWidgetGallery(app, *platform, options.out);
    // Press and release get a frame each, so that every round is a new press and not one key held
    // down; --tab 3 takes six frames.
    for (int i = 0; i < options.tabs; ++i) {
        Engine::Input::InjectKey(Engine::KeyCode::Tab, true);
        app.RunFrame();
        Engine::Input::InjectKey(Engine::KeyCode::Tab, false);
        app.RunFrame();
    }
    for (int i = 0; i < options.frames; ++i) app.RunFrame();
    // The request comes first and the extra frame after it draws the picture, so with the default
    // of 30 it shows the 31st frame. The figures below are read after that frame.
    platform->RequestScreenshot(options.out);
    app.RunFrame();
    const auto& stats = platform->Renderer().Stats();
    std::printf("%s: %d draw calls, %d instances, %d particles\n", options.out.c_str(), stats.DrawCalls, stats.Instances, stats.Particles);
    return 0;
}
