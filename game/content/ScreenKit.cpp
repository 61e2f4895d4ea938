/*
 * Assembles the recurring pieces of a screen from `UiBuilder` primitives: buttons, captions,
 * icons, the coin counter and a few layout helpers. The functions add children or a component to
 * an object the caller owns, and those that leave something to adjust hand back a reference or
 * pointers to it. Pictures are asked for by name, and the names are the ones
 * `RegisterScreenSprites` registers. The border constants that slice the pictures here also set
 * the size and roundness they are painted with, so the two sides must change together.
 */
#include "game/content/ScreenKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/ScreenSprites.h"
#include "game/ui/SafeAreaFitter.h"
#include "game/ui/TotalCoins.h"
#include "game/ui/common/ButtonClickAnimation.h"

namespace Quorvane::Content::ScreenKit {

using Engine::Color;
using Engine::UiBuilder;

namespace {

/// The face's picture for a shape, sliced so that corners keep their roundness at any size.
Engine::Image& ShapeImage(Engine::GameObject& parent, std::string name, Shape shape, float height) {
    // `height` is the height the picture will be drawn at, in canvas units. Only the sliced shapes
    // use it; the circle is stretched whole, so it stays round only in a square rect.
    switch (shape) {
    case Shape::Circle:
        return UiBuilder::Picture(parent, std::move(name), "UiCircle");
    case Shape::Pill: {
        Engine::Image& image = UiBuilder::Picture(parent, std::move(name), "UiPill", glm::vec4(UiPillBorder));
        // Scales the border to half the height, which makes the ends full half circles: a pill 88
        // high gets corners of 44.
        image.SetBorderScale(height * 0.5f / UiPillBorder);
        return image;
    }
    case Shape::Rounded:
        break;
    }
    Engine::Image& image = UiBuilder::Picture(parent, std::move(name), "UiRounded", glm::vec4(UiRoundedBorder));
    // Corners take 30% of the height until the scale reaches 1.4; past that, taller shapes keep
    // the same corner instead of growing ever rounder.
    image.SetBorderScale(std::min(1.4f, height * 0.3f / UiRoundedBorder));
    return image;
}

/// The press feel every button shares: a quick squash while held, back on release.
void AddPressAnimation(Engine::GameObject& root, Engine::Button& button) {
    auto& press = root.AddComponent<UI::Common::ButtonClickAnimation>();
    press.button = &button;
    // Keys are time and value: down to 0.94 at 0.06, then easing to 0.92 at 0.1.
    press.animationCurve = Engine::Curve({{0.0f, 1.0f}, {0.06f, 0.94f}, {0.1f, 0.92f}});
}

}  // namespace

// The layers are created back to front: shadow, base, then face with its gloss. Keep that order,
// since each is meant to cover part of the one before.
ChunkyButton MakeButton(Engine::GameObject& parent, std::string name, Shape shape, const Color& face, const Color& base,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    Engine::RectTransform& rect = UiBuilder::Child(parent, std::move(name));
    UiBuilder::Place(rect, anchor, offset, size);
    Engine::GameObject& root = rect.GetGameObject();
    // How far the base shows below the face: 7% of the height, kept within 6 to 12. A height of
    // 120 gives 8.4, 60 gives 6 (not 4.2) and 200 gives 12 (not 14).
    const float lift = std::clamp(size.y * 0.07f, 6.0f, 12.0f);

    // A soft shadow on the ground under the button, a little below it.
    Engine::Image* shadowImage = nullptr;
    if (shape == Shape::Pill) {
        // A pill's shadow is the pill itself, dark and see-through, a little lower.
        shadowImage = &ShapeImage(root, "Shadow", shape, size.y);
        UiBuilder::Span(UiBuilder::RectOf(shadowImage->GetGameObject()), {0, 0}, {1, 1},
                        glm::vec4(4.0f, -8.0f - lift, 4.0f, 8.0f - lift));
        shadowImage->SetColor(Color(0.0f, 0.0f, 0.0f, 0.2f));
    } else {
        shadowImage = shape == Shape::Circle ? &UiBuilder::Picture(root, "Shadow", "UiRoundShadow")
                                             : &UiBuilder::Picture(root, "Shadow", "UiShadow", glm::vec4(UiShadowBorder));
        UiBuilder::Span(UiBuilder::RectOf(shadowImage->GetGameObject()), {0, 0}, {1, 1},
                        glm::vec4(-10.0f, -20.0f - lift, -10.0f, -4.0f));
        shadowImage->SetColor(Color::White().WithAlpha(0.45f));
    }
    Engine::Image& shadow = *shadowImage;
    // Shadow and base reach outside the button's rect, so they are taken out of pointer hits;
    // otherwise a tap below the button could land on them.
    shadow.SetRaycastTarget(false);

    Engine::Image& baseImage = ShapeImage(root, "Base", shape, size.y);
    // Insets run left, bottom, right, top. A negative bottom with an equal positive top moves the
    // base down by `lift` without changing its size.
    UiBuilder::Span(UiBuilder::RectOf(baseImage.GetGameObject()), {0, 0}, {1, 1}, glm::vec4(0.0f, -lift, 0.0f, lift));
    baseImage.SetColor(base);
    baseImage.SetRaycastTarget(false);

    Engine::Image& faceImage = ShapeImage(root, "Face", shape, size.y);
    faceImage.SetColor(face);
    // A light band on the upper half: the face looks lit from above.
    Engine::Image& gloss = ShapeImage(faceImage.GetGameObject(), "Gloss", shape, size.y * 0.5f);
    // The gloss is a child of the face, so it belongs to whatever happens to the face, and
    // captions added to `Face` later come after it.
    UiBuilder::Span(UiBuilder::RectOf(gloss.GetGameObject()), {0, 0.52f}, {1, 1}, glm::vec4(size.y * 0.06f, 0, size.y * 0.06f, size.y * 0.05f));
    gloss.SetColor(Color::White().WithAlpha(0.16f));
    gloss.SetRaycastTarget(false);

    auto& button = root.AddComponent<Engine::Button>();
    button.TargetGraphic = &faceImage;
    AddPressAnimation(root, button);
    return {&button, &root, &faceImage.GetGameObject()};
}

ChunkyButton MakeIconButton(Engine::GameObject& parent, std::string name, std::string_view icon, const Color& face,
                            const Color& base, glm::vec2 anchor, glm::vec2 offset, float diameter) {
    ChunkyButton made = MakeButton(parent, std::move(name), Shape::Circle, face, base, anchor, offset, {diameter, diameter});
    // The glyph takes 58% of the diameter, so a button of 100 carries one of 58. It hangs on the
    // face, above the gloss.
    Icon(*made.Face, "Glyph", icon, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(diameter * 0.58f));
    return made;
}

Engine::Text& Caption(Engine::GameObject& parent, std::string name, std::string_view text, float size, const glm::vec4& insets) {
    Engine::Text& caption = UiBuilder::Label(parent, std::move(name), text, size);
    UiBuilder::Span(UiBuilder::RectOf(caption.GetGameObject()), {0, 0}, {1, 1}, insets);
    caption.SetBold(true);
    // Outline and shadow grow with the text at 7% of its size but never fall below 2 units: size
    // 60 gets 4.2, while size 20 gets 2 rather than 1.4.
    caption.SetOutline(Palette::Ink.WithAlpha(0.85f), std::max(2.0f, size * 0.07f));
    caption.SetShadow(Palette::Ink.WithAlpha(0.45f), {0.0f, -std::max(2.0f, size * 0.07f)});
    caption.SetShrinkToFit(true);
    // Long text may shrink to half the asked size and no further, so a caption of 60 stops at 30.
    caption.SetMinFontSize(size * 0.5f);
    return caption;
}

Engine::Image& Icon(Engine::GameObject& parent, std::string name, std::string_view sprite, glm::vec2 anchor,
                    glm::vec2 offset, glm::vec2 size) {
    Engine::Image& image = UiBuilder::Picture(parent, std::move(name), sprite);
    UiBuilder::Place(image, anchor, offset, size);
    image.SetPreserveAspect(true);
    // Keeps the picture from catching the tap meant for the button it lies on.
    image.SetRaycastTarget(false);
    return image;
}

UI::TotalCoins& MakeCoinCounter(Engine::GameObject& parent, glm::vec2 anchor, glm::vec2 offset) {
    const glm::vec2 size(330.0f, 104.0f);
    Engine::RectTransform& rect = UiBuilder::Child(parent, "totalCoins");
    UiBuilder::Place(rect, anchor, offset, size);
    Engine::GameObject& root = rect.GetGameObject();
    Engine::Image& pill = UiBuilder::Picture(root, "Back", "UiPill", glm::vec4(UiPillBorder));
    UiBuilder::Span(UiBuilder::RectOf(pill.GetGameObject()), {0, 0}, {1, 1}, glm::vec4(size.y * 0.45f, 8.0f, 0.0f, 8.0f));
    // The pill is inset by 8 above and below, so its ends are scaled to the 88 units left of the
    // 104, not to the full height.
    pill.SetBorderScale((size.y - 16.0f) * 0.5f / UiPillBorder);
    pill.SetColor(Palette::Sky.WithAlpha(0.55f));
    pill.SetRaycastTarget(false);
    Icon(root, "Coin", "CoinIcon", {0.0f, 0.5f}, {size.y * 0.5f, 0.0f}, glm::vec2(size.y));
    // Insets of 110 on the left and 28 on the right leave 192 of the 330 units for the number,
    // clear of the coin; a longer balance shrinks to fit.
    Engine::Text& amount = Caption(root, "amount", "0", 60.0f, glm::vec4(size.y + 6.0f, 0.0f, 28.0f, 0.0f));
    amount.SetAlignment(Engine::TextAlignment::Right);
    auto& coins = root.AddComponent<UI::TotalCoins>();
    coins.amount = &amount;
    return coins;
}

Engine::RectTransform& SafeArea(Engine::GameObject& parent) {
    Engine::RectTransform& rect = UiBuilder::Fill(parent, "SafeArea");
    // Controls that must stay clear of notches belong under the returned rect rather than under
    // `parent`.
    rect.GetGameObject().AddComponent<UI::SafeAreaFitter>();
    return rect;
}

void StackRows(Engine::RectTransform& parent, float spacing) {
    auto& column = parent.GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
    column.SetSpacing(spacing);
    column.SetChildAlignment(Engine::TextAlignment::Top);
    column.SetChildControlWidth(true);
    // Rows keep their own height, so each one must be given a height before or after it is added.
    column.SetChildControlHeight(false);
    column.SetChildForceExpandWidth(true);
    // Without this the spare height would be shared out and the rows spread down the parent
    // instead of packing at its top.
    column.SetChildForceExpandHeight(false);
}

void FlowPlates(Engine::RectTransform& parent, glm::vec2 cell, glm::vec2 spacing) {
    auto& grid = parent.GetGameObject().AddComponent<Engine::GridLayoutGroup>();
    // Children take the cell's size whatever their own. In a width of 1000, cells of 300 with gaps
    // of 20 go three to a row (940); a fourth would need 1260.
    grid.SetCellSize(cell);
    grid.SetSpacing(spacing);
    grid.SetChildAlignment(Engine::TextAlignment::Top);
}

Engine::Image& Veil(Engine::GameObject& parent, const Color& color) {
    Engine::Image& veil = UiBuilder::Panel(parent, "Veil", color);
    // Lets taps pass through the tint to what lies behind it.
    veil.SetRaycastTarget(false);
    return veil;
}

}  // namespace Quorvane::Content::ScreenKit
