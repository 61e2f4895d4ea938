#include "game/content/UiBenchScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/UiSprites.h"

namespace Quorvane::Content {
namespace {

using Engine::Color;
using Engine::Image;
using Engine::Text;
using Engine::UiBuilder;

Image& Sliced(Engine::GameObject& parent, std::string name, const char* sprite, float border, const Color& color) {
    Image& image = UiBuilder::Picture(parent, std::move(name), sprite, glm::vec4(border));
    image.SetColor(color);
    return image;
}

Text& Label(Engine::GameObject& parent, std::string name, const std::string& text, float size, Engine::TextAlignment alignment) {
    Text& label = UiBuilder::Label(parent, std::move(name), text, size, Color::White(), alignment);
    label.SetBold(true);
    label.SetShadow(Color(0, 0, 0, 0.35f), {0, -3});
    return label;
}

}  // namespace

void BuildUiBenchScreen(Engine::GameObject& root) {
    RegisterUiSprites();
    UiBuilder::MakeCanvas(root, {1080, 1920}, 0.5f, 100);
    const Color gold = Color::FromHex(0xffc93c), panel = Color::FromHex(0x2d3561), row = Color::FromHex(0x4a5bd1);

    // Coins: pill, coin, amount (3).
    Image& coins = Sliced(root, "Coins", "UiPill", 32, Color(0, 0, 0, 0.45f));
    UiBuilder::Place(coins, {1, 1}, {-40, -60}, {300, 90});
    Image& coin = UiBuilder::Picture(coins.GetGameObject(), "Coin", "UiCircle");
    coin.SetColor(gold);
    UiBuilder::Place(coin, {0, 0.5f}, {15, 0}, {64, 64});
    Label(coins.GetGameObject(), "Amount", "12 480", 52, Engine::TextAlignment::Right).GetRectTransform()->Stretch({90, 0, 30, 0});

    // Level strip: caption, two icons, five dots in a row (8).
    Engine::RectTransform& levels = UiBuilder::Child(root, "Levels");
    UiBuilder::Place(levels, {0.5f, 1}, {0, -200}, {700, 110});
    Label(levels.GetGameObject(), "Caption", "LEVEL 7", 40, Engine::TextAlignment::Top).GetRectTransform()->Stretch({0, 60, 0, -40});
    Image& current = UiBuilder::Picture(levels.GetGameObject(), "Current", "UiCircle");
    current.SetColor(Color::FromHex(0x7ed957));
    UiBuilder::Place(current, {0, 0}, {0, 0}, {80, 80});
    Image& next = UiBuilder::Picture(levels.GetGameObject(), "Next", "UiCircle");
    next.SetColor(Color::FromHex(0xf59a72));
    UiBuilder::Place(next, {1, 0}, {0, 0}, {80, 80});
    Engine::RectTransform& dots = UiBuilder::Child(levels.GetGameObject(), "Dots");
    UiBuilder::Place(dots, {0.5f, 0}, {0, 20}, {460, 40});
    auto& dotRow = dots.GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    dotRow.SetSpacing(20);
    dotRow.SetChildControlWidth(true);
    dotRow.SetChildControlHeight(true);
    for (int i = 0; i < 5; ++i) {
        Image& dot = UiBuilder::Picture(dots.GetGameObject(), "Dot" + std::to_string(i), "UiPill");
        dot.SetType(Image::Type::Sliced);
        dot.SetBorder(glm::vec4(20));
        dot.SetColor(i < 2 ? Color::FromHex(0x7ed957) : i == 2 ? gold : Color(1, 1, 1, 0.35f));
    }

    // The panel: shadow, background, title, and a column of eight rows: button, icon, name,
    // value (35).
    Image& shadow = Sliced(root, "PanelShadow", "UiShadow", 28, Color(0, 0, 0, 0.5f));
    UiBuilder::Place(shadow, {0.5f, 0.5f}, {0, -30}, {900, 1040});
    Image& back = Sliced(root, "Panel", "UiPanel", 24, panel);
    UiBuilder::Place(back, {0.5f, 0.5f}, {0, -20}, {860, 1000});
    Label(back.GetGameObject(), "Title", "DAILY MISSIONS", 56, Engine::TextAlignment::Top).GetRectTransform()->Stretch({0, 0, 0, 30});
    Engine::RectTransform& list = UiBuilder::Fill(back.GetGameObject(), "Rows", {40, 40, 40, 130});
    auto& column = list.GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
    column.SetSpacing(16);
    column.SetChildControlWidth(true);
    column.SetChildControlHeight(true);
    for (int i = 0; i < 8; ++i) {
        Image& button = Sliced(list.GetGameObject(), "Row" + std::to_string(i), "UiPill", 32, i % 2 ? row : Color::FromHex(0x5d6ee0));
        Image& icon = UiBuilder::Picture(button.GetGameObject(), "Icon", "UiCircle");
        icon.SetColor(i % 3 == 0 ? gold : Color::FromHex(0x9be7ff));
        UiBuilder::Place(icon, {0, 0.5f}, {20, 0}, {60, 60});
        Label(button.GetGameObject(), "Name", "Win " + std::to_string(i + 2) + " matches in a row", 36, Engine::TextAlignment::Left)
            .GetRectTransform()
            ->Stretch({100, 0, 160, 0});
        Label(button.GetGameObject(), "Value", std::to_string((i + 1) * 50), 40, Engine::TextAlignment::Right)
            .GetRectTransform()
            ->Stretch({0, 0, 30, 0});
    }

    // Bottom: three buttons with labels, the hint, a settings button with its icon, the
    // countdown ring with its seconds, a version line (14).
    const char* names[3] = {"STORE", "PLAY", "BOOST"};
    for (int i = 0; i < 3; ++i) {
        Image& button = Sliced(root, std::string(names[i]) + "Button", "UiPill", 32, i == 1 ? Color::FromHex(0x35c46a) : row);
        UiBuilder::Place(button, {0.5f, 0}, {static_cast<float>(i - 1) * 330.0f, 170}, {300, 120});
        Label(button.GetGameObject(), "Label", names[i], 48, Engine::TextAlignment::Center);
        if (i == 0) {
            // A "new" badge on the store's corner (2).
            Image& badge = UiBuilder::Picture(button.GetGameObject(), "Badge", "UiPill");
            badge.SetColor(Color::FromHex(0xff4d6d));
            UiBuilder::Place(badge, {1, 1}, {10, 20}, {110, 50});
            Label(badge.GetGameObject(), "New", "NEW", 30, Engine::TextAlignment::Center);
        }
    }
    Label(root, "Hint", "TAP TO PLAY", 44, Engine::TextAlignment::Bottom).GetRectTransform()->Stretch({0, 320, 0, 0});
    Image& settings = UiBuilder::Picture(root, "Settings", "UiCircle");
    settings.SetColor(Color(0, 0, 0, 0.45f));
    UiBuilder::Place(settings, {0, 1}, {40, -60}, {100, 100});
    Image& gear = UiBuilder::Picture(settings.GetGameObject(), "Gear", "UiRing");
    UiBuilder::Place(gear, {0.5f, 0.5f}, {0, 0}, {60, 60});
    Image& ring = UiBuilder::Picture(root, "Countdown", "UiRing");
    ring.SetType(Image::Type::Filled);
    ring.SetFillMethod(Image::FillMethod::Radial360);
    ring.SetFillOrigin(Image::FillOrigin::Top);
    ring.SetFillAmount(0.7f);
    ring.SetColor(gold);
    UiBuilder::Place(ring, {0, 1}, {40, -200}, {100, 100});
    Label(ring.GetGameObject(), "Seconds", "7", 44, Engine::TextAlignment::Center);
    Label(root, "Version", "v1.0", 28, Engine::TextAlignment::BottomRight).GetRectTransform()->Stretch({0, 20, 20, 0});
}

}  // namespace Quorvane::Content
