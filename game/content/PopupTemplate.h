#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace Engine {
class AnimatorController;
class Curve;
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quorvane::UI::Common {
class BasePopup;
}

namespace Quorvane::Content {

/// How a standard popup looks; the defaults are the game's own.
struct PopupStyle {
    std::string Title;
    /// Canvas units of the 1080 x 1920 reference screen.
    glm::vec2 PanelSize{880.0f, 1000.0f};
    Engine::Color PanelColor = Engine::Color::FromHex(0xfff8ee);
    Engine::Color TitleColor = Engine::Color::FromHex(0x2b2f4a);
    Engine::Color Dim{0.03f, 0.04f, 0.10f, 0.62f};
};

/// What `PopupTemplate::Build` made, for the popup's own widgets.
struct PopupFrame {
    Engine::GameObject* Root = nullptr;
    Engine::RectTransform* Panel = nullptr;
    Engine::Text* Title = nullptr;
    /// The panel below the title, inset from its edges: where the popup's content goes.
    Engine::RectTransform* Content = nullptr;
    Engine::Button* CloseButton = nullptr;
    Engine::Button* CloseArea = nullptr;
    Engine::Animator* Animator = nullptr;
};

/// The frame every popup of the game is built in, for the popup templates of the content:
///
///   TemplateLibrary::Make("SettingsPopup", [](GameObject& root) {
///       auto& popup = root.AddComponent<SettingsPopup>();
///       PopupFrame frame = PopupTemplate::Build(root, popup, {.Title = "SETTINGS"});
///       ... widgets under frame.Content, fields of the popup ...
///   });
///
/// The root fills its parent (the screen controller) and fades with a CanvasGroup; behind the
/// panel a dimmed full-area close target covers the screen, so nothing under the popup takes a
/// tap; the rounded panel sits in the middle with its title and a round close button at its top
/// right corner (with a press animation). On a screen too low or too narrow for the panel (a
/// landscape window) `PopupFit` draws the whole popup smaller, clear of the ad banner's strip. The animator opens the popup by fading it in while the
/// panel springs up from 70 %, and closes it by playing that backwards to the event
/// "OnStartShowAnimationEvent" at its start. Both close targets and the animator are wired into
/// the popup's fields; both play the click sound through `BasePopup::CloseButtonOnClick`.
class PopupTemplate {
public:
    static PopupFrame Build(Engine::GameObject& root, UI::Common::BasePopup& popup, const PopupStyle& style);

    /// The open/close recipe every standard popup shares: "IsOpen" drives Closed -> Open ->
    /// Closing (the opening backwards, turning back from wherever it is).
    static std::shared_ptr<const Engine::AnimatorController> OpenCloseController();
    /// Seconds the opening (and so the closing) takes.
    static constexpr float OpenSeconds = 0.3f;

    /// A rounded button with a label and the standard press animation, centred at `offset` from
    /// `anchor` of its parent: the popups' and screens' ordinary button.
    static Engine::Button& LabelButton(Engine::GameObject& parent, std::string name, std::string label,
                                       const glm::vec2& anchor, const glm::vec2& offset, const glm::vec2& size,
                                       const Engine::Color& color);
    /// The press-scale curve of the standard press animation (down to 90 % in a tenth of a second).
    static const Engine::Curve& PressCurve();

    /// Paints the frame's sprites into the SpriteLibrary: "UiRoundedPanel", "UiCircle",
    /// "UiCloseGlyph". Part of Content::RegisterAll.
    static void RegisterSprites();
};

}  // namespace Quorvane::Content
