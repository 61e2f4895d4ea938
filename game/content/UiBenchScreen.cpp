/*
 * Builds one fixed screen of 60 pictures and texts under root in a single call, with constant
 * values throughout. Sprite and Label do most of the work: each makes a child, styles it and
 * returns it, so the caller can hang more children on it or stretch it inside its parent. Nothing
 * is kept or tied to input here, so the screen stays as built unless other code changes it.
 */
#include "game/content/UiBenchScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/UiSprites.h"

namespace Quorvane::Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::TextAlignment;
using Engine::UiBuilder;

const Color Shade(0, 0, 0, 0.45f);
const Color Gold = Color::FromHex(0xffc93c);
const Color Blue = Color::FromHex(0x4a5bd1);
const Color Green = Color::FromHex(0x35c46a);
const Color Pink = Color::FromHex(0xff4d6d);

// The one border value goes to all four sides. Circles and rings leave it at 0; pills and panels
// pass one, so that their corners keep their shape when stretched. Anchors run from 0 to 1 with y
// upwards, so negative offsets lead inwards from the right or top edge.
Image& Sprite(GameObject& parent, std::string name, const char* sprite, const Color& color, glm::vec2 anchor, glm::vec2 offset,
              glm::vec2 size, float border = 0.0f) {
    Image& image = UiBuilder::Picture(parent, std::move(name), sprite, glm::vec4(border));
    image.SetColor(color);
    UiBuilder::Place(image, anchor, offset, size);
    return image;
}

// The label comes back without a placement of its own; callers that need one call Stretch or Place
// on the result.
Text& Label(GameObject& parent, std::string name, const std::string& text, float size, TextAlignment alignment = TextAlignment::Center) {
    Text& label = UiBuilder::Label(parent, std::move(name), text, size, Color::White(), alignment);
    label.SetBold(true);
    label.SetShadow(Color(0, 0, 0, 0.35f), {0, -3});
    return label;
}

}  // namespace

void BuildUiBenchScreen(GameObject& root) {
    // Comes before the first picture, because the pictures refer to their sprites by name.
    RegisterUiSprites();
    UiBuilder::MakeCanvas(root, {1080, 1920}, 0.5f, 100);

    // The coin counter (3).
    Image& coins = Sprite(root, "Coins", "UiPill", Shade, {1, 1}, {-30, -50}, {290, 84}, 32);
    Sprite(coins.GetGameObject(), "Coin", "UiCircle", Gold, {0, 0.5f}, {12, 0}, {60, 60});
    // The margins are left, bottom, right, top. The 80 on the left keeps the amount clear of the
    // coin, which takes 12 + 60 = 72.
    Label(coins.GetGameObject(), "Amount", "12 480", 48, TextAlignment::Right).GetRectTransform()->Stretch({80, 0, 28, 0});

    // Settings, and the missions button with its badge (6).
    Image& settings = Sprite(root, "Settings", "UiCircle", Shade, {0, 1}, {30, -50}, {96, 96});
    Sprite(settings.GetGameObject(), "Gear", "UiRing", Color::White(), {0.5f, 0.5f}, {0, 0}, {54, 54});
    // Same corner and size as Settings but 120 lower, which leaves a gap of 24 between the two
    // 96-unit circles.
    Image& missions = Sprite(root, "Missions", "UiCircle", Shade, {0, 1}, {30, -170}, {96, 96});
    Sprite(missions.GetGameObject(), "Flag", "UiPanel", Gold, {0.5f, 0.5f}, {0, 0}, {44, 44}, 12);
    // Positive offsets from the top right corner push the badge 14 units out over the button's
    // edge.
    Image& badge = Sprite(missions.GetGameObject(), "Badge", "UiCircle", Pink, {1, 1}, {14, 14}, {44, 44});
    Label(badge.GetGameObject(), "Count", "3", 30);

    // The title (1) and the level strip: caption, block number, the two blocks' icons and the
    // five dots in a row (10).
    Text& title = Label(root, "Title", "QUORVANE", 96);
    title.SetOutline(Blue, 5);
    UiBuilder::Place(title, {0.5f, 1}, {0, -300}, {900, 130});
    // Only a holder for its children: the nine graphics of the strip and the title make up the
    // ten.
    Engine::RectTransform& levels = UiBuilder::Child(root, "Levels");
    UiBuilder::Place(levels, {0.5f, 1}, {0, -460}, {640, 110});
    Label(levels.GetGameObject(), "Caption", "LEVEL", 36, TextAlignment::Top).GetRectTransform()->Stretch({0, 60, 0, 0});
    Label(levels.GetGameObject(), "Block", "2", 44, TextAlignment::Top).GetRectTransform()->Stretch({400, 55, 0, 0});
    Sprite(levels.GetGameObject(), "Current", "UiCircle", Green, {0, 0}, {0, 0}, {64, 64});
    Sprite(levels.GetGameObject(), "Next", "UiCircle", Color::FromHex(0xf59a72), {1, 0}, {0, 0}, {64, 64});
    Engine::RectTransform& dots = UiBuilder::Child(levels.GetGameObject(), "Dots");
    UiBuilder::Place(dots, {0.5f, 0}, {0, 16}, {420, 32});
    // The row sets the width and height of its children, so the dots are made without Place. Four
    // gaps of 18 take 72 of the 420 units and leave 348 for the five dots.
    auto& dotRow = dots.GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    dotRow.SetSpacing(18);
    dotRow.SetChildControlWidth(true);
    dotRow.SetChildControlHeight(true);
    for (int i = 0; i < 5; ++i) {
        Image& dot = UiBuilder::Picture(dots.GetGameObject(), "Dot" + std::to_string(i), "UiPill", glm::vec4(16));
        dot.SetColor(i < 2 ? Green : i == 2 ? Gold : Color(1, 1, 1, 0.4f));
    }

    // Two booster offers: button, icon, label, the video badge and its text (10).
    const char* boosters[2] = {"GLOVES", "ROCKET"};
    for (int i = 0; i < 2; ++i) {
        // The first offer hangs from the left edge and the second mirrors it from the right. The
        // same string names the object and fills its label.
        Image& offer = Sprite(root, boosters[i], "UiPill", Blue, {i == 0 ? 0.0f : 1.0f, 0.5f}, {i == 0 ? 30.0f : -30.0f, 60}, {300, 96}, 32);
        Sprite(offer.GetGameObject(), "Icon", "UiCircle", Gold, {0, 0.5f}, {10, 0}, {72, 72});
        Label(offer.GetGameObject(), "Label", boosters[i], 38, TextAlignment::Right).GetRectTransform()->Stretch({80, 0, 24, 0});
        Image& ad = Sprite(offer.GetGameObject(), "Video", "UiPill", Pink, {1, 1}, {0, 18}, {90, 40}, 20);
        Label(ad.GetGameObject(), "Text", "FREE", 26);
    }

    // The hint (1), the store button with its icon and label (3).
    Label(root, "Hint", "TAP TO PLAY", 52).GetRectTransform()->Stretch({0, 560, 0, 1200});
    Image& store = Sprite(root, "Store", "UiPill", Green, {0.5f, 0}, {0, 400}, {360, 110}, 32);
    Sprite(store.GetGameObject(), "Icon", "UiCircle", Color::White(), {0, 0.5f}, {16, 0}, {70, 70});
    Label(store.GetGameObject(), "Label", "STORE", 48, TextAlignment::Right).GetRectTransform()->Stretch({0, 0, 50, 0});

    // The skins on offer in a row: cell, icon, price (15).
    Engine::RectTransform& cells = UiBuilder::Child(root, "Skins");
    UiBuilder::Place(cells, {0.5f, 0}, {0, 200}, {900, 150});
    // Works like the row of dots: four gaps of 20 leave 820 of the 900 units for the five cells.
    auto& cellRow = cells.GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    cellRow.SetSpacing(20);
    cellRow.SetChildControlWidth(true);
    cellRow.SetChildControlHeight(true);
    for (int i = 0; i < 5; ++i) {
        Image& cell = UiBuilder::Picture(cells.GetGameObject(), "Cell" + std::to_string(i), "UiPanel", glm::vec4(24));
        cell.SetColor(i == 1 ? Gold : Shade);
        Sprite(cell.GetGameObject(), "Icon", "UiCircle", i == 1 ? Blue : Color::White(), {0.5f, 1}, {0, -16}, {70, 70});
        // The second cell, also the gold one, reads ON instead of a price; the others show 250,
        // 750, 1000 and 1250.
        Label(cell.GetGameObject(), "Price", i == 1 ? "ON" : std::to_string(250 * (i + 1)), 30, TextAlignment::Bottom)
            .GetRectTransform()
            ->Stretch({0, 12, 0, 0});
    }

    // The daily gift: chip, icon, text, countdown ring and its seconds (5).
    Image& gift = Sprite(root, "Gift", "UiPill", Shade, {1, 1}, {-30, -170}, {250, 80}, 32);
    Sprite(gift.GetGameObject(), "Icon", "UiCircle", Pink, {0, 0.5f}, {10, 0}, {56, 56});
    // The side margins of 60 and 80 keep the word between the icon on the left and the ring on the
    // right.
    Label(gift.GetGameObject(), "Text", "GIFT", 34).GetRectTransform()->Stretch({60, 0, 80, 0});
    Image& ring = Sprite(gift.GetGameObject(), "Countdown", "UiRing", Gold, {1, 0.5f}, {-12, 0}, {60, 60});
    ring.SetType(Image::Type::Filled);
    ring.SetFillMethod(Image::FillMethod::Radial360);
    ring.SetFillOrigin(Image::FillOrigin::Top);
    // With the radial fill over 360 degrees, 0.7 shows 252 degrees of the ring, counted from the
    // top.
    ring.SetFillAmount(0.7f);
    Label(ring.GetGameObject(), "Seconds", "7", 30);

    // A toast: strip, icon, text (3); the banner strip with its text (2); the version (1).
    Image& toast = Sprite(root, "Toast", "UiPill", Shade, {0.5f, 1}, {0, -620}, {560, 70}, 32);
    Sprite(toast.GetGameObject(), "Icon", "UiCircle", Green, {0, 0.5f}, {10, 0}, {50, 50});
    Label(toast.GetGameObject(), "Text", "New skin unlocked!", 32).GetRectTransform()->Stretch({60, 0, 20, 0});
    Image& banner = UiBuilder::Panel(root, "Banner", Color(0.1f, 0.1f, 0.15f, 0.85f));
    // The anchors span the bottom edge from left to right, and the top margin of -100 lets the
    // strip rise 100 units from it.
    UiBuilder::Span(*banner.GetRectTransform(), {0, 0}, {1, 0}, {0, 0, 0, -100});
    Label(banner.GetGameObject(), "Text", "Your ad here", 32);
    // A bottom margin of 110 keeps the version 10 units clear of the banner, which is 100 high.
    Label(root, "Version", "v1.0", 26, TextAlignment::BottomRight).GetRectTransform()->Stretch({0, 110, 20, 0});
    // The best place so far, under the coins (1).
    Label(root, "Best", "BEST: 2ND", 30, TextAlignment::TopRight).GetRectTransform()->Stretch({0, 0, 40, 150});
}

}  // namespace Quorvane::Content
