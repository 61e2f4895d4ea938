#include "game/content/ScreenTemplates.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SwipeDetector.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/PopupTemplates.h"
#include "game/content/ScreenKit.h"
#include "game/content/ScreenSprites.h"
#include "game/content/StoreTemplates.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Pinger.h"
#include "game/ui/FocusFrame.h"
#include "game/ui/GameScreen.h"
#include "game/ui/NoInternetConnectionPopup.h"
#include "game/ui/OrientationLayout.h"
#include "game/ui/common/ScreenController.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/TutorialScreen.h"
#include "game/ui/StoreSection.h"
#include "game/ui/StoreView.h"
#include "game/ui/TotalCoins.h"
#include "game/ui/SaveNotice.h"
#include "game/content/MainScene.h"
#include "game/core/Meta.h"
#include "game/core/Player.h"

namespace Quorvane::Content {

using Engine::Color;
using Engine::Curve;
using Engine::UiBuilder;
namespace Palette = ScreenKit::Palette;

namespace {

/// A looping animation on `object`: one state playing `clip` for ever.
void Loop(Engine::GameObject& object, std::shared_ptr<Engine::AnimationClip> clip) {
    clip->SetLoop(true);
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Loop", std::move(clip));
    object.AddComponent<Engine::Animator>().SetController(std::move(controller));
}

/// A soft breathing scale, for the hints that invite a tap.
std::shared_ptr<Engine::AnimationClip> Breathe(float period, float amount) {
    auto clip = std::make_shared<Engine::AnimationClip>("Breathe");
    // Flat tangents at every key: it eases in and out of each end.
    clip->AddUniformScale("", Curve({{0.0f, 1.0f}, {period * 0.5f, 1.0f + amount}, {period, 1.0f}}));
    return clip;
}

/// A finger tapping: pressed in, lifted, and a ring spreading and fading from the touch.
Engine::RectTransform& TapAnimation(Engine::GameObject& parent, glm::vec2 anchor, glm::vec2 offset, float handSize) {
    Engine::RectTransform& area = UiBuilder::Child(parent, "TapAnimation");
    UiBuilder::Place(area, anchor, offset, glm::vec2(handSize * 1.6f));
    Engine::Image& ring = ScreenKit::Icon(area.GetGameObject(), "Ring", "TapRing", {0.42f, 0.62f}, {0, 0}, glm::vec2(handSize * 0.9f));
    Engine::Image& hand = ScreenKit::Icon(area.GetGameObject(), "Hand", "HandIcon", {0.5f, 0.5f}, {handSize * 0.12f, -handSize * 0.18f},
                                          glm::vec2(handSize));
    (void)hand;
    (void)ring;
    auto clip = std::make_shared<Engine::AnimationClip>("Tap");
    clip->AddUniformScale("Hand", Curve({{0.0f, 1.0f}, {0.25f, 1.0f}, {0.38f, 0.86f}, {0.55f, 1.0f}, {1.2f, 1.0f}}));
    clip->AddUniformScale("Ring", Curve({{0.0f, 0.3f}, {0.38f, 0.3f}, {1.0f, 1.35f}, {1.2f, 1.35f}}));
    clip->AddGraphicAlpha("Ring", Curve({{0.0f, 0.0f}, {0.37f, 0.0f}, {0.4f, 0.9f}, {1.0f, 0.0f}, {1.2f, 0.0f}}));
    Loop(area.GetGameObject(), std::move(clip));
    return area;
}

/// A finger sliding left and right over a double arrow: how to steer.
void SwipeAnimation(Engine::GameObject& parent, glm::vec2 anchor, glm::vec2 offset, float handSize) {
    Engine::RectTransform& area = UiBuilder::Child(parent, "SwipeAnimation");
    UiBuilder::Place(area, anchor, offset, {handSize * 4.0f, handSize * 1.4f});
    ScreenKit::Icon(area.GetGameObject(), "Arrows", "SwipeArrows", {0.5f, 0.75f}, {0, 0}, {handSize * 3.6f, handSize * 0.9f});
    ScreenKit::Icon(area.GetGameObject(), "Hand", "HandIcon", {0.5f, 0.5f}, {0, -handSize * 0.1f}, glm::vec2(handSize));
    auto clip = std::make_shared<Engine::AnimationClip>("Swipe");
    const float reach = handSize * 1.3f;
    clip->AddAnchoredPosition("Hand",
                              Curve({{0.0f, 0.0f}, {0.5f, reach}, {1.0f, reach}, {2.0f, -reach}, {2.5f, -reach}, {3.0f, 0.0f}}),
                              Curve::Constant(0.0f, 3.0f, -handSize * 0.1f));
    Loop(area.GetGameObject(), std::move(clip));
}

/// A booster offer: a round button with the booster's picture and a little video badge (`badge`),
/// which the menu shows while the booster costs a rewarded video (every one after the first).
Engine::Button& BoosterButton(Engine::GameObject& parent, std::string name, std::string_view icon, glm::vec2 offset,
                              Engine::Ref<Engine::GameObject>& videoBadge) {
    ScreenKit::ChunkyButton made = ScreenKit::MakeButton(parent, std::move(name), ScreenKit::Shape::Circle, Palette::Orange,
                                                         Palette::OrangeBase, {0.5f, 1.0f}, offset, {156.0f, 156.0f});
    ScreenKit::Icon(*made.Face, "Picture", icon, {0.5f, 0.5f}, {0.0f, 4.0f}, {104.0f, 104.0f});
    Engine::Image& badge = UiBuilder::Picture(*made.Face, "VideoBadge", "UiPill", glm::vec4(UiPillBorder));
    UiBuilder::Place(badge, {1.0f, 0.0f}, {6.0f, -4.0f}, {76.0f, 52.0f});
    badge.SetBorderScale(26.0f / UiPillBorder);
    badge.SetColor(Palette::Green);
    badge.SetRaycastTarget(false);
    ScreenKit::Icon(badge.GetGameObject(), "Video", "VideoIcon", {0.5f, 0.5f}, {0, 0}, {46.0f, 46.0f});
    videoBadge = &badge.GetGameObject();
    return *made.Button;
}

}  // namespace

void BuildMenuScreen(Engine::GameObject& root) {
    UiBuilder::RectOf(root).Stretch();
    auto& menu = root.AddComponent<UI::MenuScreen>();

    // The whole screen is the play button; everything else sits above it.
    Engine::Image& playArea = UiBuilder::Panel(root, "playButton", Color::Clear());
    auto& play = playArea.GetGameObject().AddComponent<Engine::Button>();
    play.TintTarget = false;
    menu.playButton = &play;
    // The store overlay above the play button, under the counter, settings and missions, which
    // stay in reach while it is open.
    menu.storeView = &BuildStoreView(root);
    auto& swipes = root.AddComponent<Engine::SwipeDetector>();
    swipes.SetEnabled(false);
    menu.swipeDetector = &swipes;

    Engine::GameObject& safe = ScreenKit::SafeArea(root).GetGameObject();
    auto& hintLayout = safe.AddComponent<UI::OrientationLayout>();

    // Top bar: settings on the left, the coins on the right.
    menu.settingButton = ScreenKit::MakeIconButton(safe, "settingButton", "SettingsIcon", Palette::Blue, Palette::BlueBase,
                                                   {0.0f, 1.0f}, {40.0f, -40.0f}, 132.0f).Button;
    menu.totalCoins = &ScreenKit::MakeCoinCounter(safe, {1.0f, 1.0f}, {-40.0f, -58.0f});

    // The level strip: the block's caption and number, its icon, a dot per level, the next block.
    Engine::RectTransform& levels = UiBuilder::Child(safe, "levelsPanel");
    UiBuilder::Place(levels, {0.5f, 1.0f}, {0.0f, -230.0f}, {900.0f, 250.0f});
    menu.levelsPanel = &levels.GetGameObject();
    Engine::GameObject& strip = levels.GetGameObject();
    Engine::Text& label = ScreenKit::Caption(strip, "levelLabel", "LEVEL", 64.0f);
    UiBuilder::Place(label, {0.5f, 1.0f}, {-60.0f, -40.0f}, {260.0f, 80.0f});
    label.SetAlignment(Engine::TextAlignment::Right);
    label.SetShrinkToFit(false);
    menu.levelLabel = &label;
    Engine::Text& number = ScreenKit::Caption(strip, "currentLevelText", "1", 64.0f);
    UiBuilder::Place(number, {0.5f, 1.0f}, {150.0f, -40.0f}, {130.0f, 80.0f});
    number.SetAlignment(Engine::TextAlignment::Left);
    number.SetColor(Palette::Gold);
    menu.currentLevelText = &number;

    Engine::Image& track = UiBuilder::Picture(strip, "Track", "UiPill", glm::vec4(UiPillBorder));
    UiBuilder::Place(track, {0.5f, 0.0f}, {0.0f, 80.0f}, {760.0f, 72.0f});
    track.SetBorderScale(36.0f / UiPillBorder);
    track.SetColor(Palette::Sky.WithAlpha(0.5f));
    track.SetRaycastTarget(false);
    const int dots = 10;
    for (int i = 0; i < dots; ++i) {
        Engine::Image& dot = UiBuilder::Picture(track.GetGameObject(), "Level" + std::to_string(i + 1), "UiCircle");
        const float x = -270.0f + 60.0f * static_cast<float>(i);
        UiBuilder::Place(dot, {0.5f, 0.5f}, {x, 0.0f}, {40.0f, 40.0f});
        dot.SetRaycastTarget(false);
        menu.levelsImages.emplace_back(&dot);
    }
    menu.reachedLevelColor = Color::FromHex(0x4cd964);
    menu.nonReachedLevelColor = Color::White().WithAlpha(0.4f);
    menu.nextLevelColor = Palette::Gold;
    for (const bool next : {false, true}) {
        const float x = next ? 400.0f : -400.0f;
        Engine::Image& ring = UiBuilder::Picture(strip, next ? "NextRing" : "CurrentRing", "UiCircle");
        UiBuilder::Place(ring, {0.5f, 0.0f}, {x, 116.0f - 4.0f}, {152.0f, 152.0f});
        ring.SetColor(next ? Color::White().WithAlpha(0.6f) : Palette::Gold);
        ring.SetRaycastTarget(false);
        Engine::Image& icon = ScreenKit::Icon(strip, next ? "nextLevelImage" : "currentLevelImage", "LevelIconMeadow",
                                              {0.5f, 0.0f}, {x, 116.0f}, {136.0f, 136.0f});
        (next ? menu.nextLevelImage : menu.currentLevelImage) = &icon;
    }

    // The store and the daily missions on the left, the booster offers on the right.
    // Upright, high enough that the missions button clears the open store's tabs below it; wide,
    // where the screen is low, in the middle of its height, clear of the settings button above.
    const auto column = [&](Engine::RectTransform& rect, float side) {
        hintLayout.Add(rect, {{side, 0.66f}, {side, 0.66f}, {side, 0.5f}, {40.0f - 80.0f * side, 0.0f}, {180.0f, 400.0f}},
                       {{side, 0.5f}, {side, 0.5f}, {side, 0.5f}, {40.0f - 80.0f * side, -30.0f}, {180.0f, 400.0f}});
    };
    Engine::RectTransform& left = UiBuilder::Child(safe, "LeftColumn");
    UiBuilder::Place(left, {0.0f, 0.66f}, {40.0f, 0.0f}, {180.0f, 400.0f});
    left.SetPivot({0.0f, 0.5f});
    column(left, 0.0f);
    menu.storeButton = ScreenKit::MakeIconButton(left.GetGameObject(), "storeButton", "StoreIcon", Palette::Purple,
                                                 Palette::PurpleBase, {0.5f, 1.0f}, {0.0f, -10.0f}, 156.0f).Button;
    menu.dailyMissionsButton = ScreenKit::MakeIconButton(left.GetGameObject(), "dailyMissionsButton", "MissionsIcon",
                                                         Palette::Blue, Palette::BlueBase, {0.5f, 1.0f}, {0.0f, -210.0f},
                                                         156.0f).Button;
    Engine::RectTransform& boosters = UiBuilder::Child(safe, "boostersParent");
    UiBuilder::Place(boosters, {1.0f, 0.66f}, {-40.0f, 0.0f}, {180.0f, 400.0f});
    boosters.SetPivot({1.0f, 0.5f});
    column(boosters, 1.0f);
    menu.boostersParent = &boosters;
    menu.glovesButton =
        &BoosterButton(boosters.GetGameObject(), "glovesButton", "GlovesIcon", {0.0f, -10.0f}, menu.glovesVideoBadge);
    menu.rocketButton =
        &BoosterButton(boosters.GetGameObject(), "rocketButton", "RocketIcon", {0.0f, -210.0f}, menu.rocketVideoBadge);

    // The hint over the bottom of the screen, breathing, with a tapping finger.
    // Upright it stands over the field below the car; wide, where the car would hide it, it
    // goes down to the bottom edge.
    Engine::RectTransform& hint = UiBuilder::Child(safe, "tapToPlayHintLabel");
    hintLayout.Add(hint, UI::RectPlacement::At({0.5f, 0.0f}, {0.0f, 430.0f}, {900.0f, 130.0f}),
                   UI::RectPlacement::At({0.5f, 0.0f}, {0.0f, 220.0f}, {900.0f, 130.0f}));
    // Focused by the keys, the play button shows a dark band behind its hint.
    Engine::Image& ring = UiBuilder::Picture(hint.GetGameObject(), "FocusRing", "UiPill", glm::vec4(UiPillBorder));
    UiBuilder::Span(UiBuilder::RectOf(ring.GetGameObject()), {0, 0}, {1, 1}, glm::vec4(20.0f, -10.0f, 20.0f, -10.0f));
    ring.SetBorderScale(75.0f / UiPillBorder);
    ring.SetColor(Palette::Sky.WithAlpha(0.5f));
    ring.SetRaycastTarget(false);
    auto& cue = hint.GetGameObject().AddComponent<UI::FocusFrame>();
    cue.button = &play;
    cue.frame = &ring.GetGameObject();
    ring.GetGameObject().SetActive(false);
    Engine::Text& hintText = ScreenKit::Caption(hint.GetGameObject(), "Text", "TAP TO PLAY", 96.0f);
    hintText.SetRaycastTarget(false);
    Loop(hint.GetGameObject(), Breathe(1.4f, 0.06f));
    menu.tapToPlayHintLabel = &hint.GetGameObject();
    // The tapping finger under the words; wide, beside them, clear of the banner.
    Engine::RectTransform& finger = TapAnimation(hint.GetGameObject(), {0.5f, 0.0f}, {0.0f, -150.0f}, 150.0f);
    hintLayout.Add(finger, UI::RectPlacement::At({0.5f, 0.0f}, {0.0f, -150.0f}, glm::vec2(240.0f)),
                   UI::RectPlacement::At({1.0f, 0.5f}, {150.0f, -30.0f}, glm::vec2(240.0f)));
}

void BuildGameScreen(Engine::GameObject& root) {
    UiBuilder::RectOf(root).Stretch();
    auto& joystick = root.AddComponent<Core::Joystick>();
    auto& screen = root.AddComponent<UI::GameScreen>();
    screen.joystick = &joystick;
    screen.playerNamePrefab = Engine::TemplateLibrary::Find(PlayerNamePlateTemplate);
    // The plates line up along the top, as many to a row as the width holds: two upright (so
    // that four bots make a square block), all of them in one row in a wide window.
    Engine::RectTransform& names = UiBuilder::Child(root, "namesContainer");
    root.AddComponent<UI::OrientationLayout>().Add(
        names, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -36.0f}, {640.0f, 260.0f}},
        {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {1880.0f, 160.0f}});
    screen.namesContainerTransform = &names;
    ScreenKit::FlowPlates(names, {300.0f, 72.0f}, {14.0f, 14.0f});
}

void BuildPlayerNamePlate(Engine::GameObject& root) {
    Engine::RectTransform& rect = UiBuilder::RectOf(root);
    rect.SetSizeDelta({300.0f, 72.0f});
    Engine::Image& back = UiBuilder::Picture(root, "Back", "UiPill", glm::vec4(UiPillBorder));
    back.SetBorderScale(36.0f / UiPillBorder);
    back.SetColor(Palette::Sky.WithAlpha(0.55f));
    back.SetRaycastTarget(false);
    Engine::Text& name = ScreenKit::Caption(root, "Name", "", 38.0f, glm::vec4(24.0f, 0.0f, 24.0f, 0.0f));
    name.SetWrap(false);
}

void BuildTutorialScreen(Engine::GameObject& root) {
    UiBuilder::RectOf(root).Stretch();
    auto& tutorial = root.AddComponent<UI::TutorialScreen>();
    ScreenKit::Veil(root, Palette::Sky.WithAlpha(0.42f));

    // In the second step the whole screen closes the tutorial.
    Engine::Image& closeArea = UiBuilder::Panel(root, "closeAreaButton", Color::Clear());
    auto& close = closeArea.GetGameObject().AddComponent<Engine::Button>();
    close.TintTarget = false;
    tutorial.closeAreaButton = &close;

    Engine::GameObject& safe = ScreenKit::SafeArea(root).GetGameObject();
    // Wide, the words go higher and the button lower, so that the finger has room between them.
    auto& layout = safe.AddComponent<UI::OrientationLayout>();
    Engine::Text& description = ScreenKit::Caption(safe, "description", "", 80.0f);
    layout.Add(*description.GetGameObject().GetComponent<Engine::RectTransform>(),
               UI::RectPlacement::At({0.5f, 0.72f}, {0.0f, 0.0f}, {940.0f, 300.0f}),
               UI::RectPlacement::At({0.5f, 0.83f}, {0.0f, 0.0f}, {1400.0f, 200.0f}));
    tutorial.description = &description;

    const auto animationPlace = [&](Engine::RectTransform& rect) {
        layout.Add(rect, UI::RectPlacement::At({0.5f, 0.45f}, {0.0f, 0.0f}, {900.0f, 400.0f}),
                   UI::RectPlacement::At({0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 400.0f}));
    };
    Engine::RectTransform& move = UiBuilder::Child(safe, "moveAnimation");
    animationPlace(move);
    SwipeAnimation(move.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, 200.0f);
    tutorial.moveAnimation = &move.GetGameObject();
    Engine::RectTransform& jump = UiBuilder::Child(safe, "jumpAnimation");
    animationPlace(jump);
    TapAnimation(jump.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, 220.0f);
    tutorial.jumpAnimation = &jump.GetGameObject();

    // The call to action: the next-step button in the first step, an invitation to tap in the
    // second. Its words stay on screen when the button goes, so they are drawn above it.
    ScreenKit::ChunkyButton next = ScreenKit::MakeButton(safe, "nextStepButton", ScreenKit::Shape::Pill, Palette::Green,
                                                         Palette::GreenBase, {0.5f, 0.0f}, {0.0f, 300.0f}, {520.0f, 150.0f});
    tutorial.nextStepButton = next.Button;
    Engine::RectTransform& action = UiBuilder::Child(safe, "actionTextArea");
    for (Engine::RectTransform* rect : {next.Button->GetRectTransform(), &action})
        layout.Add(*rect, UI::RectPlacement::At({0.5f, 0.0f}, {0.0f, 300.0f}, {520.0f, 150.0f}),
                   UI::RectPlacement::At({0.5f, 0.0f}, {0.0f, 190.0f}, {520.0f, 150.0f}));
    // Focused by the keys in the second step, the full-screen close area shows a dark band behind
    // the words, as the menu's play button does: a ring round the screen's edge would go unseen.
    Engine::Image& band = UiBuilder::Picture(action.GetGameObject(), "FocusRing", "UiPill", glm::vec4(UiPillBorder));
    UiBuilder::Span(UiBuilder::RectOf(band.GetGameObject()), {0, 0}, {1, 1}, glm::vec4(0.0f, -10.0f, 0.0f, -10.0f));
    band.SetBorderScale(75.0f / UiPillBorder);
    band.SetColor(Palette::Sky.WithAlpha(0.5f));
    band.SetRaycastTarget(false);
    auto& cue = action.GetGameObject().AddComponent<UI::FocusFrame>();
    cue.button = &close;
    cue.frame = &band.GetGameObject();
    band.GetGameObject().SetActive(false);
    Engine::Text& actionText = ScreenKit::Caption(action.GetGameObject(), "actionText", "", 76.0f, glm::vec4(30.0f, 0.0f, 30.0f, 0.0f));
    tutorial.actionText = &actionText;
    Loop(action.GetGameObject(), Breathe(1.2f, 0.05f));
}

void BuildSessionScreens(UI::Common::ScreenController& controller) {
    Engine::Scene& scene = controller.GetGameObject().GetScene();
    const auto screen = [&](const char* name, void (*build)(Engine::GameObject&)) {
        // Built inactive: a screen wakes when it is first shown.
        const Engine::Template recipe(name, [build](Engine::GameObject& root) {
            root.SetActive(false);
            build(root);
        });
        Engine::GameObject& made = scene.Instantiate(recipe, &controller.GetGameObject().GetTransform());
        controller.screens.emplace_back(made.GetComponent<UI::Common::BaseScreen>());
    };
    screen("MenuScreen", BuildMenuScreen);
    screen("GameScreen", BuildGameScreen);
    screen("TutorialScreen", BuildTutorialScreen);
    screen("FinalScreen", BuildFinalScreen);
    controller.AddPopupPrefab<UI::NoInternetConnectionPopup>(Engine::TemplateLibrary::Find(NoInternetConnectionPopupTemplate));
    AddPopupTemplates(controller);
}

UI::Common::ScreenController& BuildScreenRoot(Engine::Scene& scene) {
    Engine::GameObject& root = scene.CreateObject("UI");
    Engine::Canvas& canvas = UiBuilder::MakeCanvas(root, {1080.0f, 1920.0f}, 0.5f);
    root.AddComponent<Engine::EventSystem>();
    Engine::RectTransform& area = UiBuilder::Fill(root, "ScreenController");
    auto& controller = area.GetGameObject().AddComponent<UI::Common::ScreenController>();
    controller.canvas = &canvas;
    BuildSessionScreens(controller);
    BuildSaveNotice(root, scene);
    InstallNoInternetPopupOpener();
    return controller;
}

void BuildSaveNotice(Engine::GameObject& root, Engine::Scene& scene) {
    Engine::RectTransform& area = ScreenKit::SafeArea(root);
    area.GetGameObject().SetName("SaveNoticeArea");
    auto& notice = area.GetGameObject().AddComponent<UI::SaveNotice>();
    // Under the top row of every screen (the coins, the level), over the match.
    const glm::vec2 size(820.0f, 96.0f);
    Engine::RectTransform& rect = UiBuilder::Child(area.GetGameObject(), "SaveNotice");
    UiBuilder::Place(rect, {0.5f, 1.0f}, {0.0f, -200.0f}, size);
    Engine::Image& pill = UiBuilder::Picture(rect.GetGameObject(), "Back", "UiPill", glm::vec4(UiPillBorder));
    pill.SetBorderScale((size.y - 8.0f) * 0.5f / UiPillBorder);
    pill.SetColor(Engine::Color::FromHex(0xd6452f).WithAlpha(0.92f));
    pill.SetRaycastTarget(false);
    ScreenKit::Caption(pill.GetGameObject(), "Text", UI::SaveNotice::CannotSaveText, 40.0f, glm::vec4(24.0f, 0.0f, 24.0f, 0.0f));
    pill.GetGameObject().SetActive(false);
    notice.banner = &pill;
    notice.profile = [&scene]() -> const Model::Player* {
        const Core::Meta* meta = FindMeta(scene);
        return meta && meta->IsSetUp() ? &meta->Profile() : nullptr;
    };
}

void InstallNoInternetPopupOpener() {
    Core::Pinger::SetNoInternetPopupOpener(
        [](std::function<void()> action) { UI::NoInternetConnectionPopup::Open(std::move(action)); });
}

void RegisterScreenTemplates() {
    const auto add = [](const char* name, Engine::Template::Builder build) {
        if (!Engine::TemplateLibrary::Find(name)) Engine::TemplateLibrary::Make(name, std::move(build));
    };
    add(PlayerNamePlateTemplate, BuildPlayerNamePlate);
    add(RacerPlateTemplate, BuildRacerPlate);
    add(NoInternetConnectionPopupTemplate, BuildNoInternetConnectionPopup);
}

}  // namespace Quorvane::Content
