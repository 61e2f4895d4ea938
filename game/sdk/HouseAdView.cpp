#include "game/sdk/HouseAdView.h"

#include <cmath>
#include <string>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/common/ViewExtensions.h"
#include "game/content/PopupTemplate.h"
#include "game/sdk/AdDisplay.h"
#include "game/sdk/HouseAdArt.h"

namespace Quorvane::Sdk {

namespace {

using Engine::Color;
using Engine::UiBuilder;

/// Over every screen and popup of the game.
constexpr int AdSortOrder = 1000;

Engine::RectTransform& Corner(Engine::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                              glm::vec2 size) {
    Engine::RectTransform& rect = UiBuilder::Child(parent, std::move(name));
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    return rect;
}

}  // namespace

HouseAdView& HouseAdView::Make(Engine::Scene& scene, std::shared_ptr<AdPlayback> ad, bool autoClose) {
    HouseAdArt::Register();
    Content::PopupTemplate::RegisterSprites();
    Engine::GameObject& root = scene.CreateObject("House ad");
    UiBuilder::MakeCanvas(root, {1080.0f, 1920.0f}, 0.5f, AdSortOrder);
    // Taps need an event system; a scene without one (a tool, a test) gets one with the ad.
    if (!Engine::EventSystem::Current()) root.AddComponent<Engine::EventSystem>();
    HouseAdView& view = root.AddComponent<HouseAdView>();
    view.AutoClose = autoClose;
    view.duration = view.secondsLeft = ad->DurationSeconds();
    const bool rewarded = ad->Format() == AdFormat::Rewarded;
    view.ad = std::move(ad);
    view.Build(rewarded);
    // It comes over whatever was shown, often on its own: keys meant for that press nothing here.
    Engine::EventSystem::NewTopmostOnCurrent();
    return view;
}

void HouseAdView::Build(bool rewarded) {
    Engine::GameObject& root = GetGameObject();

    // The poster is the click target, and covers everything under the ad.
    Engine::Image& poster = UiBuilder::Picture(root, "Poster", HouseAdArt::Poster);
    Engine::Button& pictureButton = poster.GetGameObject().AddComponent<Engine::Button>();
    pictureButton.TintTarget = false;
    pictureButton.Navigable = false;
    pictureSubscription = pictureButton.OnClick.SubscribeScoped([this] {
        if (ad) ad->Click();
    });

    Engine::RectTransform& safe = UiBuilder::Fill(root, "Safe area");
    Common::ViewExtensions::ApplySafeArea(safe);
    Engine::GameObject& s = safe.GetGameObject();

    Engine::Text& title = UiBuilder::Label(s, "Title", "QUORVANE", 150.0f, Color::White());
    title.SetBold(true);
    title.SetOutline(Color::FromHex(0x1d3f7a), 8.0f);
    UiBuilder::Place(title, {0.5f, 1.0f}, {0.0f, -330.0f}, {1000.0f, 200.0f});
    title.GetRectTransform()->SetPivot({0.5f, 0.5f});
    Engine::Text& tagline =
        UiBuilder::Label(s, "Tagline", "Push your rivals off the floor!", 58.0f, Color::FromHex(0x1d3f7a));
    tagline.SetBold(true);
    UiBuilder::Place(tagline, {0.5f, 1.0f}, {0.0f, -470.0f}, {960.0f, 90.0f});
    tagline.GetRectTransform()->SetPivot({0.5f, 0.5f});

    Engine::RectTransform& badge = Corner(s, "Ad badge", {0.0f, 1.0f}, {110.0f, -80.0f}, {130.0f, 64.0f});
    Engine::Image& badgeFace = UiBuilder::Picture(badge.GetGameObject(), "Face", "UiRoundedPanel", glm::vec4(44.0f));
    badgeFace.SetBorderScale(0.7f);
    badgeFace.SetColor(Color(0.0f, 0.0f, 0.0f, 0.45f));
    badgeFace.SetRaycastTarget(false);
    UiBuilder::Label(badge.GetGameObject(), "Text", "AD", 40.0f).SetBold(true);

    // The countdown: a ring that empties, with the seconds left in it.
    Engine::RectTransform& clock = Corner(s, "Countdown", {1.0f, 1.0f}, {-100.0f, -100.0f}, {130.0f, 130.0f});
    countdown = &clock.GetGameObject();
    Engine::Image& back = clock.GetGameObject().AddComponent<Engine::Image>();
    back.SetSprite("UiCircle");
    back.SetColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    // A tap on the countdown is no click on the ad: the disc takes it and does nothing.
    Engine::Image& fill = UiBuilder::Picture(clock.GetGameObject(), "Ring", "UiCircle");
    fill.SetType(Engine::Image::Type::Filled);
    fill.SetFillMethod(Engine::Image::FillMethod::Radial360);
    fill.SetFillOrigin(Engine::Image::FillOrigin::Top);
    fill.SetColor(Color(1.0f, 1.0f, 1.0f, 0.35f));
    fill.SetRaycastTarget(false);
    ring = &fill;
    Engine::Text& number = UiBuilder::Label(clock.GetGameObject(), "Seconds", "", 64.0f);
    number.SetBold(true);
    seconds = &number;

    // The close button, in the same corner, once the countdown is over.
    Engine::RectTransform& closeRect = Corner(s, "Close", {1.0f, 1.0f}, {-100.0f, -100.0f}, {130.0f, 130.0f});
    Engine::Image& disc = closeRect.GetGameObject().AddComponent<Engine::Image>();
    disc.SetSprite("UiCircle");
    disc.SetColor(Color(0.0f, 0.0f, 0.0f, 0.6f));
    UiBuilder::Picture(closeRect.GetGameObject(), "Glyph", "UiCloseGlyph").SetRaycastTarget(false);
    Engine::Button& close = closeRect.GetGameObject().AddComponent<Engine::Button>();
    closeButton = &close;
    closeSubscription = close.OnClick.SubscribeScoped([this] { Close(); });
    closeRect.GetGameObject().SetActive(false);

    Engine::Button& play = Content::PopupTemplate::LabelButton(s, "Play now", "PLAY NOW", {0.5f, 0.0f}, {0.0f, 330.0f},
                                                               {620.0f, 170.0f}, Color::FromHex(0x35c46a));
    callToAction = &play;
    clickSubscription = play.OnClick.SubscribeScoped([this] {
        if (ad) ad->Click();
    });

    Engine::Text& note = UiBuilder::Label(s, "Footer", rewarded ? "Watch to the end for your reward" : "Advertisement",
                                          46.0f, Color::White());
    note.SetBold(true);
    note.SetOutline(Color::FromHex(0x1d3f7a), 5.0f);
    UiBuilder::Place(note, {0.5f, 0.0f}, {0.0f, 170.0f}, {960.0f, 80.0f});
    note.GetRectTransform()->SetPivot({0.5f, 0.5f});
    footer = &note;
}

Engine::Button* HouseAdView::CloseButton() const { return closeButton.Get(); }

Engine::Button* HouseAdView::ClickTarget() const { return callToAction.Get(); }

bool HouseAdView::CloseShown() const {
    Engine::Button* close = closeButton.Get();
    return close && close->GetGameObject().ActiveSelf();
}

void HouseAdView::OnEnable() {
    if (backToken != 0) return;
    // Full screen and modal: the back key is the ad's while it shows, and closes it once it may.
    backToken = Engine::EventSystem::AddBackHandler([this] {
        if (CloseShown()) Close();
        return true;
    });
}

void HouseAdView::OnDisable() {
    if (backToken != 0) Engine::EventSystem::RemoveBackHandler(backToken);
    backToken = 0;
}

void HouseAdView::Start() {
    if (ad) ad->Displayed();
}

void HouseAdView::Update() {
    if (!ad) return;
    if (!over) {
        secondsLeft = std::max(0.0f, secondsLeft - Engine::Time::UnscaledDeltaTime());
        if (Engine::Image* r = ring.Get()) r->SetFillAmount(duration > 0.0f ? secondsLeft / duration : 0.0f);
        if (Engine::Text* t = seconds.Get()) t->SetText(std::to_string(static_cast<int>(std::ceil(secondsLeft))));
        if (secondsLeft <= 0.0f) CountdownOver();
        return;
    }
    if (AutoClose && !tapped && CloseShown()) TapOwnCloseButton();
}

void HouseAdView::CountdownOver() {
    over = true;
    // The reward is earned by watching to the end, and only then.
    if (ad->Format() == AdFormat::Rewarded && ad->GrantReward())
        if (Engine::Text* t = footer.Get()) t->SetText("Reward earned!");
    if (Engine::GameObject* c = countdown.Get()) c->SetActive(false);
    if (Engine::Button* close = closeButton.Get()) close->GetGameObject().SetActive(true);
}

void HouseAdView::TapOwnCloseButton() {
    Engine::Button* close = closeButton.Get();
    Engine::RectTransform* rect = close ? close->GetRectTransform() : nullptr;
    if (!rect) return;
    tapped = true;
    const Engine::Rect2D bounds = rect->ScreenBounds();
    const glm::vec2 centre{bounds.X + bounds.Width * 0.5f, bounds.Y + bounds.Height * 0.5f};
    // Down and up at once: the input shows the finger down in one frame and lifted in the next.
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Down, centre);
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Up, centre);
}

void HouseAdView::Close() {
    if (!ad) return;
    std::shared_ptr<AdPlayback> finished = std::move(ad);
    finished->Close();
    GetScene().Destroy(GetGameObject());
    // The screen under it is back (often changed: the prize paid); the keys start over there.
    Engine::EventSystem::NewTopmostOnCurrent();
}

void HouseAdView::OnDestroy() {
    // Taken down with its scene: the SDK still hears the close, as it would from a real ad.
    if (ad) {
        std::shared_ptr<AdPlayback> finished = std::move(ad);
        finished->Close();
    }
}

}  // namespace Quorvane::Sdk
