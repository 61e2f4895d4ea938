/*
 * Builds a playable store screen for tests and drives it the way a player would. Build puts
 * together a profile in a temporary database, a scene with cameras and a running game, and the
 * store view on a canvas. The input helpers then inject touches, keys or pad buttons and run
 * frames so the application can react, and the remaining helpers read back cells, dots, sounds,
 * saved data and analytics reports. Build must come before these helpers, since the objects they
 * use are created there.
 */
#include "game/store/StoreFixture.h"
#include "game/core/FollowCamera.h"
#include "game/ui/Cell.h"
#include "game/ui/StoreSection.h"

#include <cmath>
#include <random>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SwipeDetector.h"
#include "engine/ui/UiBuilder.h"
#include "game/common/Prefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "game/content/SoundTemplates.h"
#include "game/content/StoreTemplates.h"
#include "game/core/SoundManager.h"
#include "game/core/FollowCamera.h"
#include "game/core/MoveAroundCamera.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/services/ServicesTestSupport.h"
#include "game/ui/ShopSkinCell.h"
#include "game/ui/ShopTrailCell.h"
#include "game/ui/StoreSection.h"
#include "game/ui/StoreView.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::Testing {

namespace {

// Depth-first search that starts with the root itself; the first match wins when a name occurs
// more than once. It does not look at whether an object is active, so hidden ones are found too.
// Returns null when nothing matches.
Engine::GameObject* FindIn(Engine::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (Engine::Transform* child : root.GetTransform().Children())
        if (Engine::GameObject* found = FindIn(child->GetGameObject(), name)) return found;
    return nullptr;
}

// The average of two opposite corners, which is the centre of the rectangle.
glm::vec2 Middle(const Engine::RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

StoreScreenTest::StoreScreenTest() {
    // The folder name comes from the system's entropy and not from Engine::Random, which Build
    // seeds with a fixed value and which would then repeat.
    std::random_device entropy;
    dataDir = std::filesystem::temp_directory_path() / ("quorvane-store-test-" + std::to_string(entropy()));
    std::filesystem::create_directories(dataDir);
    ResetServices();
}

StoreScreenTest::~StoreScreenTest() {
    // Users go before what they use: the game refers to a camera in the application's scene, and
    // the profile was loaded from the store. The store is released before its folder is deleted.
    game.reset();
    app.reset();
    profile.reset();
    store.reset();
    ResetServices();
    Engine::Input::Reset();
    // The overload with an error code reports a failed removal through it instead of throwing,
    // which in a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

// Sets up the whole screen in dependency order. The optional edit changes the profile before
// anything is built on it, so the view starts out with, say, the coins a test wants.
void StoreScreenTest::Build(const std::function<void(Model::Player&)>& editProfile) {
    config = std::make_unique<Configuration::GameConfig>(LoadMatchConfig());
    Content::RegisterStoreTemplates();
    app = std::make_unique<Engine::Application>();
    Engine::Input::Reset();
    // The same 9:16 shape as the 1080 by 1920 canvas below.
    Engine::Input::SetScreenSize(540, 960);
    Engine::Input::SetScreenDpi(160.0f);
    Engine::Random::Seed(7);
    store = std::make_unique<Engine::PreferenceStore>(dataDir / "preferences.sqlite3");
    profile = Model::Player::Load(*config, *store);
    if (editProfile) {
        editProfile(*profile);
        // Saved at once, so that StoredProfile and the profile in memory agree from the start.
        profile->Save();
    }
    meta = std::make_unique<RecordingMeta>(*config, *profile);

    Engine::Scene& scene = app->GetScene();
    scene.Instantiate(*Engine::TemplateLibrary::Find(Content::SoundManagerTemplate));
    // The ticker's game pointer is filled in further down, once the game exists. No frame runs in
    // between.
    auto& ticker = scene.CreateObject("Session").AddComponent<MatchTicker>();
    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0.0f, config->FieldHeight() + 6.0f, -config->BotsSpawnRadius() - 7.0f});
    followCamera = &cameraObject.AddComponent<Core::FollowCamera>();
    storeCamera = &cameraObject.AddComponent<Core::MoveAroundCamera>();
    storeCamera->SetFollowCamera(followCamera);
    storeCamera->SetDifference({1.5f, 0.0f, 0.0f});

    game = std::make_unique<Core::Game>(*meta, *config, *followCamera);
    // The game takes the meta object in its constructor and the meta object needs the game, so the
    // second link can only be made afterwards.
    meta->game = game.get();
    ticker.game = game.get();
    // Must precede the store camera's Setup, which is handed the player's transform from the game.
    game->Setup(config->Levels().front());
    followCamera->Setup(*config);
    storeCamera->Setup(*game->PlayerTransform(), *config);

    Engine::GameObject& ui = scene.CreateObject("Canvas");
    Engine::UiBuilder::MakeCanvas(ui, {1080.0f, 1920.0f}, 0.5f);
    ui.AddComponent<Engine::EventSystem>();
    swipeDetector = &ui.AddComponent<Engine::SwipeDetector>();
    storeView = &Content::BuildStoreView(ui);
    // The callback records the open and close notifications in order. It captures the fixture, so
    // the view must not call it after the fixture is gone.
    storeView->Setup(*meta, *config, *storeCamera, [this](bool open) { menuNotifications.push_back(open); },
                     swipeDetector);
    // The menu's part: the store's buy buttons follow the coins.
    profile->OnSoftMoneyChanged.Subscribe([this](std::int32_t) { storeView->CheckStoreButtons(); });
    app->RunFrames(2);
}

// Waits up to 600 frames for the store's controls to become active. A failed ASSERT leaves only
// this helper, not the test that called it, so the test goes on after the failure is recorded.
void StoreScreenTest::OpenStore() {
    storeView->OpenStore();
    ASSERT_TRUE(app->RunUntil([this] { return storeView->generalElements->ActiveInHierarchy(); }, 600))
        << "the store's controls never showed";
    Settle();
}

// Returns once the camera is no longer moving away, so a test can look at the closed state
// straight after.
void StoreScreenTest::CloseStore() {
    Tap(ButtonNamed("closeStoreButton"));
    ASSERT_TRUE(app->RunUntil([this] { return !storeCamera->MovingAway(); }, 600));
}

// Press and release fall in different frames, so the UI gets to process the finger being down
// before it is lifted.
void StoreScreenTest::TapAt(glm::vec2 screenPx) {
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Down, screenPx);
    app->RunFrames(2);
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Up, screenPx);
    app->RunFrames(2);
}

// Goes through a touch at the button's centre and not through a direct call, so the input path is
// tested along with the button.
void StoreScreenTest::Tap(Engine::Button& button) {
    ASSERT_NE(button.GetRectTransform(), nullptr);
    TapAt(Middle(*button.GetRectTransform()));
}

void StoreScreenTest::Drag(glm::vec2 from, glm::vec2 to) {
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Down, from);
    app->RunFrame();
    // Four equal moves, one per frame, so the drag is seen as a motion and not as a jump. From x
    // 400 to 200 the finger passes 350, 300 and 250 and reaches 200; the release then happens on
    // the same spot.
    for (int step = 1; step <= 4; ++step) {
        Engine::Input::InjectTouch(0, Engine::TouchEvent::Move, from + (to - from) * (static_cast<float>(step) / 4.0f));
        app->RunFrame();
    }
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Up, to);
    app->RunFrames(2);
    Settle();
}

void StoreScreenTest::PressKey(Engine::KeyCode key) {
    Engine::Input::InjectKey(key, true);
    app->RunFrame();
    Engine::Input::InjectKey(key, false);
    app->RunFrames(2);
    Settle();
}

void StoreScreenTest::PressPadButton(Engine::GamepadButton button) {
    // The pad is reported as connected before its button is pressed, and it stays connected
    // afterwards.
    Engine::Input::InjectGamepadConnected(true);
    Engine::Input::InjectGamepadButton(button, true);
    app->RunFrame();
    Engine::Input::InjectGamepadButton(button, false);
    app->RunFrames(2);
    Settle();
}

// Waits until neither grid is sliding, then runs 20 more frames. The wait stops after 600 frames
// without failing the test, so an endless swipe has to be caught by the test's own checks.
void StoreScreenTest::Settle() {
    app->RunUntil([this] { return !SkinsGrid().SwipeInProgress() && !TrailsGrid().SwipeInProgress(); }, 600);
    app->RunFrames(20);
}

// Throws when the name is missing or the first object with that name has no button, so a caller
// never gets an invalid reference.
Engine::Button& StoreScreenTest::ButtonNamed(const std::string& name) const {
    Engine::GameObject* found = FindIn(storeView->GetGameObject(), name);
    if (!found || !found->GetComponent<Engine::Button>()) throw std::runtime_error("no button named " + name);
    return *found->GetComponent<Engine::Button>();
}

UI::SwipeView& StoreScreenTest::SkinsGrid() const { return *storeView->carSkinSection->swipeView; }

UI::SwipeView& StoreScreenTest::TrailsGrid() const { return *storeView->trailsSection->swipeView; }

// A bad index throws from at(); a negative one becomes a huge unsigned number and throws as well.
// A cell of another type makes the cast throw.
UI::ShopSkinCell& StoreScreenTest::SkinCell(int index) const {
    return dynamic_cast<UI::ShopSkinCell&>(*SkinsGrid().cells.at(static_cast<std::size_t>(index)));
}

UI::ShopTrailCell& StoreScreenTest::TrailCell(int index) const {
    return dynamic_cast<UI::ShopTrailCell&>(*TrailsGrid().cells.at(static_cast<std::size_t>(index)));
}

Engine::Button& StoreScreenTest::CellButton(UI::SwipeView& grid, int index) const {
    return *grid.cells.at(static_cast<std::size_t>(index))->GetGameObject().GetComponent<Engine::Button>();
}

// Uses the frame's own active flag, so a highlighted cell still counts when a parent is hidden.
std::vector<int> StoreScreenTest::Highlighted(UI::SwipeView& grid) const {
    std::vector<int> lit;
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        Engine::GameObject& cell = grid.cells[i]->GetGameObject();
        Engine::GameObject* frame = FindIn(cell, "Highlight");
        if (frame && frame->ActiveSelf()) lit.push_back(static_cast<int>(i));
    }
    return lit;
}

// The strip moves left as the page number rises, hence the minus sign: at x -1080 with pages 540
// wide the result is 2. In the middle of a slide it is a fraction.
float StoreScreenTest::StripPage(UI::SwipeView& grid) const {
    return -grid.shopSectionRoot->AnchoredPosition().x / grid.PageWidth();
}

// Gives -1 both when no dot has the active colour and when more than one has it, so a valid index
// also proves that the dot is the only one lit.
int StoreScreenTest::LitDot(UI::SwipeView& grid) const {
    int lit = -1;
    for (std::size_t i = 0; i < grid.shopPageDots.size(); ++i)
        if (grid.shopPageDots[i]->GetColor() == Engine::Color::FromVec4(config->ActiveDotColor())) {
            if (lit != -1) return -1;
            lit = static_cast<int>(i);
        }
    return lit;
}

bool StoreScreenTest::Shown(const Engine::Button& button) const { return button.GetGameObject().ActiveInHierarchy(); }

// Reads the database and not the profile in memory, so it shows what was really saved. With
// nothing stored yet the result is an empty object.
nlohmann::json StoreScreenTest::StoredProfile() const { return nlohmann::json::parse(store->Get("PlayerData", "{}")); }

// Null when there is no manager, no source or no clip. The clip stays set after it has finished
// playing, so call ClearLastSound before an action to tell a new sound from an old one.
const Engine::AudioClip* StoreScreenTest::LastSound() const {
    const Core::SoundManager* sound = Core::SoundManager::Instance();
    return sound && sound->globalSource ? sound->globalSource->Clip().get() : nullptr;
}

void StoreScreenTest::ClearLastSound() {
    if (Core::SoundManager* sound = Core::SoundManager::Instance(); sound && sound->globalSource)
        sound->globalSource->SetClip(nullptr);
}

// One line per unlock event, in the order reported: the event name followed by its text
// parameters, separated by spaces. Parameters of other types are left out.
std::vector<std::string> StoreScreenTest::UnlockReports() const {
    std::vector<std::string> reports;
    for (const auto& event : Sdk::AnalyticsSdk::Instance().ReportedEvents()) {
        if (event.Name != "skin_unlock" && event.Name != "trail_unlock") continue;
        std::string line = event.Name;
        for (const auto& [key, value] : event.Parameters.Entries())
            if (const auto* text = std::get_if<std::string>(&value)) line += " " + *text;
        reports.push_back(line);
    }
    return reports;
}

}  // namespace Quorvane::Testing
