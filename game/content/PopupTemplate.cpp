/*
 * Builds the common skeleton of a popup under a given root: a dimmed backdrop that closes it, a
 * panel with title, content area and close button, and the animator that opens and closes it.
 * `Build` hands the pieces both to the popup's own fields and to the returned frame. The sprites
 * are painted white, so that one shape serves in many colours, and `RegisterSprites` supplies them
 * under the names used here. The animation clip finds the panel by its object name, which ties
 * `Build` and `OpenCloseController` together.
 */
#include "game/content/PopupTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/math/Curve.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/IconCanvas.h"
#include "game/ui/common/BasePopup.h"
#include "game/ui/PopupFit.h"
#include "game/ui/common/ButtonClickAnimation.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;
using Engine::UiBuilder;

constexpr const char* PanelSprite = "UiRoundedPanel";
constexpr const char* CircleSprite = "UiCircle";
constexpr const char* CloseGlyphSprite = "UiCloseGlyph";
/// Texels of the rounded panel's corners (and canvas units, at a border scale of 1).
constexpr float PanelCorner = 44.0f;

std::shared_ptr<Engine::Texture> PaintPanel() {
    IconCanvas canvas(128, 128);
    // With the 2 texel margin the corner's curve ends 42 texels in, inside the 44 of
    // `PanelCorner`. The stretched slices therefore hold only straight edges; a larger radius
    // needs a larger border.
    canvas.RoundedRect({2, 2}, {126, 126}, 40.0f, Color::White());
    return canvas.ToTexture(PanelSprite);
}

std::shared_ptr<Engine::Texture> PaintCircle() {
    IconCanvas canvas(128, 128);
    canvas.Circle({64, 64}, 62.0f, Color::White());
    return canvas.ToTexture(CircleSprite);
}

std::shared_ptr<Engine::Texture> PaintCloseGlyph() {
    IconCanvas canvas(96, 96);
    // Both strokes run from 28 to 68 and cross at (48, 48), the middle of the picture.
    canvas.Line({28, 28}, {68, 68}, 12.0f, Color::White());
    canvas.Line({68, 28}, {28, 68}, 12.0f, Color::White());
    return canvas.ToTexture(CloseGlyphSprite);
}

Engine::Image& Sliced(Engine::GameObject& parent, std::string name, const Color& color) {
    Engine::Image& image =
        UiBuilder::Picture(parent, std::move(name), PanelSprite, glm::vec4(PanelCorner));
    image.SetColor(color);
    return image;
}

}  // namespace

void PopupTemplate::RegisterSprites() {
    auto add = [](const char* name, Engine::SpriteLibrary::Maker paint) {
        if (!Engine::SpriteLibrary::Has(name)) Engine::SpriteLibrary::Register(name, std::move(paint));
    };
    add(PanelSprite, PaintPanel);
    add(CircleSprite, PaintCircle);
    add(CloseGlyphSprite, PaintCloseGlyph);
}

const Engine::Curve& PopupTemplate::PressCurve() {
    static const Engine::Curve curve({{0.0f, 1.0f, 0.0f, -2.0f}, {0.1f, 0.9f, 0.0f, 0.0f}});
    return curve;
}

std::shared_ptr<const Engine::AnimatorController> PopupTemplate::OpenCloseController() {
    // Made on the first call and handed to every later caller, so a change to this recipe reaches
    // all popups built here.
    static const std::shared_ptr<const Engine::AnimatorController> shared = [] {
        auto clip = std::make_shared<Engine::AnimationClip>("PopupOpen");
        // The fade is over at 0.18 s, while the scale runs on to 0.3 s. Played backwards, the
        // panel first shrinks fully visible and fades only in the last 0.18 s.
        clip->AddCanvasGroupAlpha("", Engine::Curve({{0.0f, 0.0f, 0.0f, 7.0f}, {0.18f, 1.0f, 0.0f, 0.0f}}));
        // The panel springs up a little past its size and settles.
        clip->AddUniformScale("Panel", Engine::Curve({{0.0f, 0.7f, 0.0f, 2.5f},
                                                      {0.2f, 1.04f, 0.6f, 0.0f},
                                                      {OpenSeconds, 1.0f, 0.0f, 0.0f}}));
        // At clip time 0, the point the reversed clip reaches last, so on closing it marks the
        // end.
        clip->AddEvent(0.0f, std::string(UI::Common::BasePopup::StartShowAnimationEventName));

        auto controller = std::make_shared<Engine::AnimatorController>();
        const int isOpen = controller->AddBool("IsOpen");
        // All three states play the same clip and differ in speed: 0 holds the first pose
        // (invisible, panel at 70 %), 1 opens and -1 closes.
        const int closed = controller->AddState("Closed", clip, 0.0f);
        const int open = controller->AddState("Open", clip, 1.0f);
        const int closing = controller->AddState("Closing", clip, -1.0f);
        controller->AddTransition(closed, open).When(isOpen, true);
        // Closed before it ever opened: the closing is over at once.
        controller->AddTransition(closed, closing).When(isOpen, false).ContinueClipTime();
        // Keeping the clip time avoids a jump when the opening is cut short: closed again after
        // 0.1 s, the clip runs back from 0.1 and needs only 0.1 s.
        controller->AddTransition(open, closing).When(isOpen, false).ContinueClipTime();
        // The same the other way: reopened when the closing has come down to 0.18 s, the clip has
        // 0.12 s left to play.
        controller->AddTransition(closing, open).When(isOpen, true).ContinueClipTime();
        return controller;
    }();
    return shared;
}

Engine::Button& PopupTemplate::LabelButton(Engine::GameObject& parent, std::string name, std::string label,
                                           const glm::vec2& anchor, const glm::vec2& offset, const glm::vec2& size,
                                           const Color& color) {
    Engine::RectTransform& rect = UiBuilder::Child(parent, std::move(name));
    // Both anchors are one point, so the button keeps its own size when the parent grows; the
    // middle pivot makes `offset` the place of its centre.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    Engine::GameObject& object = rect.GetGameObject();
    Engine::Image& face = object.AddComponent<Engine::Image>();
    face.SetSprite(PanelSprite);
    face.SetType(Engine::Image::Type::Sliced);
    face.SetBorder(glm::vec4(PanelCorner));
    // Shrinks the corners of a low button so that the top and bottom ones don't overlap: a height
    // of 66 gives 33 / 44 = 0.75, corners of 33 units that just meet. From a height of 88 up the
    // scale stays 1. The width plays no part.
    face.SetBorderScale(std::min(1.0f, size.y * 0.5f / PanelCorner));
    face.SetColor(color);
    Engine::Text& text = UiBuilder::Label(object, "Label", label, size.y * 0.42f);
    text.SetBold(true);
    // The text size follows the height alone (42 for a height of 100), so a long label relies on
    // this to fit the width.
    text.SetShrinkToFit(true);
    // y grows upwards here, unlike on the icon canvas, so the shadow falls 3 units below the text.
    text.SetShadow(Color(0, 0, 0, 0.25f), {0.0f, -3.0f});
    Engine::Button& button = object.AddComponent<Engine::Button>();
    auto& press = object.AddComponent<UI::Common::ButtonClickAnimation>();
    press.animationCurve = PressCurve();
    press.button = &button;
    return button;
}

// Adds its components and children without looking for existing ones, so it is meant to run once
// per root; a second call would add a second set. The popup is the caller's, and only its button
// and animator fields are set.
PopupFrame PopupTemplate::Build(Engine::GameObject& root, UI::Common::BasePopup& popup, const PopupStyle& style) {
    PopupFrame frame;
    frame.Root = &root;
    Engine::RectTransform& rootRect = UiBuilder::RectOf(root);
    rootRect.Stretch();
    root.SetLayer(Engine::Layers::UI);
    // The opening clip's alpha track fades this group, and with it the backdrop and the panel
    // together.
    root.AddComponent<Engine::CanvasGroup>();

    // Behind the panel, over everything else: the full-area close target.
    Engine::Image& dim = UiBuilder::Panel(root, "Close area", style.Dim);
    Engine::Button& closeArea = dim.GetGameObject().AddComponent<Engine::Button>();
    // The target is the whole dimmed screen, so it keeps the style's colour when pressed and stays
    // out of focus navigation.
    closeArea.TintTarget = false;
    closeArea.Navigable = false;

    // Made after the backdrop so that it lies over it. The name must stay "Panel", as the clip's
    // scale track looks for it.
    Engine::Image& panel = Sliced(root, "Panel", style.PanelColor);
    Engine::RectTransform& panelRect = *panel.GetRectTransform();
    UiBuilder::Place(panelRect, {0.5f, 0.5f}, {0.0f, 0.0f}, style.PanelSize);
    // The opening scale works around the pivot, so the panel grows from its middle.
    panelRect.SetPivot({0.5f, 0.5f});
    panelRect.SetAnchoredPosition({0.0f, 0.0f});
    // On a screen too low (or too narrow) for the panel the whole popup is drawn smaller.
    auto& fit = root.AddComponent<UI::PopupFit>();
    fit.panel = &panelRect;
    fit.PanelSize = style.PanelSize;

    Engine::Text& title = UiBuilder::Label(panel.GetGameObject(), "Title", style.Title, 72.0f, style.TitleColor);
    title.SetBold(true);
    title.SetShrinkToFit(true);
    // The title takes the strip from 40 to 150 units below the panel's top edge. The side insets
    // of 110 keep it clear of the close button, which reaches 96 units in from the right.
    UiBuilder::Span(*title.GetRectTransform(), {0.0f, 1.0f}, {1.0f, 1.0f}, {110.0f, -150.0f, 110.0f, 40.0f});

    Engine::RectTransform& content = UiBuilder::Child(panel.GetGameObject(), "Content");
    // The top inset of 170 leaves 20 units below the title's strip. The default panel of 880 x
    // 1000 gives a content area of 784 x 782.
    UiBuilder::Span(content, {0.0f, 0.0f}, {1.0f, 1.0f}, {48.0f, 48.0f, 48.0f, 170.0f});

    // The round close button, half outside the panel's top right corner.
    Engine::RectTransform& closeRect = UiBuilder::Child(panel.GetGameObject(), "Close button");
    closeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect.SetPivot({0.5f, 0.5f});
    // With a size of 120 this centre puts the button 24 units past the panel's top and right edges
    // and 96 inside them.
    closeRect.SetAnchoredPosition({-36.0f, -36.0f});
    closeRect.SetSizeDelta({120.0f, 120.0f});
    Engine::Image& disc = closeRect.GetGameObject().AddComponent<Engine::Image>();
    disc.SetSprite(CircleSprite);
    disc.SetColor(Color::FromHex(0xf0564a));
    Engine::Image& glyph = UiBuilder::Picture(closeRect.GetGameObject(), "Glyph", CloseGlyphSprite);
    // The cross lies over the disc and would otherwise catch the taps meant for the button.
    glyph.SetRaycastTarget(false);
    Engine::Button& close = closeRect.GetGameObject().AddComponent<Engine::Button>();
    auto& press = closeRect.GetGameObject().AddComponent<UI::Common::ButtonClickAnimation>();
    press.animationCurve = PressCurve();
    press.button = &close;

    // Last, so that its first pose (faded out, the panel small) finds every child.
    Engine::Animator& animator = root.AddComponent<Engine::Animator>();
    // Popups still open and close while the game's time is slowed or stopped.
    animator.SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    animator.SetController(OpenCloseController());

    popup.closeButton = &close;
    popup.closeAreaButton = &closeArea;
    popup.Animator = &animator;

    // The frame holds plain pointers into the tree under `root`, so they are of use only as long
    // as those objects live.
    frame.Panel = &panelRect;
    frame.Title = &title;
    frame.Content = &content;
    frame.CloseButton = &close;
    frame.CloseArea = &closeArea;
    frame.Animator = &animator;
    return frame;
}

}  // namespace Quorvane::Content
