/*
 * Builds the ad strip once per scene and then changes its text whenever the mediation SDK reports
 * a loaded banner. `ShowIn` looks the banner up by object name and builds it only if there is
 * none, so repeated calls share one strip. While enabled, the component listens to `BannerLoaded`,
 * and each event moves it to the next line of a fixed list, wrapping at the end.
 */
#include "game/sdk/HouseBanner.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/common/ViewExtensions.h"
#include "game/content/PopupTemplate.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/HouseAdArt.h"

namespace Quorvane::Sdk {

namespace {

using Engine::Color;
using Engine::UiBuilder;

// Both the name given to the new object and the key `Find` searches by, so the two must stay the
// same or `ShowIn` would stack a second banner.
constexpr const char* ObjectName = "House banner";
/// Over the screens and popups, under a full-screen ad.
constexpr int BannerSortOrder = 900;

constexpr std::array<const char*, 3> Lines = {"QUORVANE  -  Push your rivals off the floor!",
                                              "QUORVANE  -  The floor sinks. Keep driving!",
                                              "QUORVANE  -  New skins and trails every week"};

}  // namespace

HouseBanner* HouseBanner::Find(const Engine::Scene& scene) {
    Engine::GameObject* object = scene.Find(ObjectName);
    return object ? object->GetComponent<HouseBanner>() : nullptr;
}

HouseBanner& HouseBanner::ShowIn(Engine::Scene& scene) {
    if (HouseBanner* existing = Find(scene)) return *existing;
    // The sprites are registered before `Build`, which asks for the icon and the rounded panel by
    // name.
    HouseAdArt::Register();
    Content::PopupTemplate::RegisterSprites();
    Engine::GameObject& root = scene.CreateObject(ObjectName);
    UiBuilder::MakeCanvas(root, {1080.0f, 1920.0f}, 0.5f, BannerSortOrder);
    HouseBanner& banner = root.AddComponent<HouseBanner>();
    banner.Build();
    return banner;
}

void HouseBanner::Build() {
    Engine::RectTransform& safe = UiBuilder::Fill(GetGameObject(), "Safe area");
    Common::ViewExtensions::ApplySafeArea(safe);

    Engine::RectTransform& strip = UiBuilder::Child(safe.GetGameObject(), "Strip");
    // Both anchors lie on the bottom edge, so the strip has no height of its own; the top inset of
    // -150 pushes its upper edge 150 units above that line.
    UiBuilder::Span(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, -HeightUnits});
    Engine::Image& face = strip.GetGameObject().AddComponent<Engine::Image>();
    face.SetColor(Color::FromHex(0xffffff));
    // The button has no click handler: it is there to take the tap, so that it does not go on to
    // the screen below. The pictures on top turn their raycasts off to leave the tap to it.
    Engine::Button& tap = strip.GetGameObject().AddComponent<Engine::Button>();
    tap.TintTarget = false;
    tap.Navigable = false;

    Engine::Image& edge = UiBuilder::Panel(strip.GetGameObject(), "Edge", Color::FromHex(0x3d8ee8));
    UiBuilder::Span(*edge.GetRectTransform(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -6.0f, 0.0f, 0.0f});
    edge.SetRaycastTarget(false);

    Engine::Image& icon = UiBuilder::Picture(strip.GetGameObject(), "Icon", HouseAdArt::Icon);
    UiBuilder::Place(icon, {0.0f, 0.5f}, {20.0f, 0.0f}, {118.0f, 118.0f});
    icon.GetRectTransform()->SetPivot({0.0f, 0.5f});
    icon.SetRaycastTarget(false);

    Engine::Text& text = UiBuilder::Label(strip.GetGameObject(), "Line", Lines[0], 44.0f, Color::FromHex(0x1d3f7a),
                                          Engine::TextAlignment::Left);
    text.SetBold(true);
    text.SetWrap(false);
    text.SetShrinkToFit(true);
    // The insets keep the text clear of its neighbours: the icon ends at 20 + 118 = 138 units from
    // the left, the badge starts 20 + 90 = 110 from the right.
    UiBuilder::Span(*text.GetRectTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {160.0f, 10.0f, 130.0f, 10.0f});
    line = &text;

    Engine::RectTransform& badge = UiBuilder::Child(strip.GetGameObject(), "Ad badge");
    UiBuilder::Place(badge, {1.0f, 0.5f}, {-20.0f, 0.0f}, {90.0f, 52.0f});
    badge.SetPivot({1.0f, 0.5f});
    Engine::Image& badgeFace = UiBuilder::Picture(badge.GetGameObject(), "Face", "UiRoundedPanel", glm::vec4(44.0f));
    badgeFace.SetBorderScale(0.55f);
    badgeFace.SetColor(Color::FromHex(0xffb020));
    badgeFace.SetRaycastTarget(false);
    UiBuilder::Label(badge.GetGameObject(), "Text", "AD", 32.0f).SetBold(true);
}

void HouseBanner::OnEnable() {
    refreshes = AdMediationSdk::Instance().BannerLoaded.SubscribeScoped(
        [this](const std::string&, const AdInfo&) { NextLine(); });
}

// Ends the subscription whose handler holds `this`, so a disabled banner keeps its line; enabling
// it again carries on from the same `lineIndex`.
void HouseBanner::OnDisable() { refreshes.Reset(); }

void HouseBanner::NextLine() {
    lineIndex = (lineIndex + 1) % static_cast<int>(Lines.size());
    if (Engine::Text* t = line.Get()) t->SetText(Lines[static_cast<std::size_t>(lineIndex)]);
}

}  // namespace Quorvane::Sdk
