#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine
namespace Quorvane::UI {
class TotalCoins;
}

/// The look shared by the session's screens: one palette, chunky two-tone buttons with a soft
/// shadow, captions that read over the 3D scene, and the coin counter. Sizes
/// are canvas units of the 1080 x 1920 reference.
namespace Quorvane::Content::ScreenKit {

namespace Palette {
inline const Engine::Color Ink = Engine::Color::FromHex(0x1b2a4a);
inline const Engine::Color Green = Engine::Color::FromHex(0x3ccf4e);
inline const Engine::Color GreenBase = Engine::Color::FromHex(0x1f9a37);
inline const Engine::Color Blue = Engine::Color::FromHex(0x2f9bff);
inline const Engine::Color BlueBase = Engine::Color::FromHex(0x1c66c9);
inline const Engine::Color Orange = Engine::Color::FromHex(0xffa928);
inline const Engine::Color OrangeBase = Engine::Color::FromHex(0xd9740b);
inline const Engine::Color Purple = Engine::Color::FromHex(0x8b5cff);
inline const Engine::Color PurpleBase = Engine::Color::FromHex(0x5e36c9);
inline const Engine::Color Gold = Engine::Color::FromHex(0xffc928);
inline const Engine::Color Sky = Engine::Color::FromHex(0x0b1a33);
inline const Engine::Color White = Engine::Color::White();
}  // namespace Palette

enum class Shape { Rounded, Circle, Pill };

/// A button made of a drop shadow, a darker base and the face on it. The `Button` sits on the
/// returned object and tints the face; captions and icons go on `Face`.
struct ChunkyButton {
    Engine::Button* Button = nullptr;
    Engine::GameObject* Root = nullptr;
    Engine::GameObject* Face = nullptr;
};

/// Anchored at `anchor` of the parent, `offset` from it, `size` big. The object is named `name`
/// (what scripts tap it by).
ChunkyButton MakeButton(Engine::GameObject& parent, std::string name, Shape shape, const Engine::Color& face,
                        const Engine::Color& base, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

/// A round button with a white glyph: the settings, store and missions buttons.
ChunkyButton MakeIconButton(Engine::GameObject& parent, std::string name, std::string_view icon,
                            const Engine::Color& face, const Engine::Color& base, glm::vec2 anchor, glm::vec2 offset,
                            float diameter);

/// Bold white text with a dark outline and shadow, filling `parent` (inset by `insets`).
Engine::Text& Caption(Engine::GameObject& parent, std::string name, std::string_view text, float size,
                      const glm::vec4& insets = glm::vec4(0.0f));

/// A picture of the sprite library placed like `MakeButton` places, not a pointer target.
Engine::Image& Icon(Engine::GameObject& parent, std::string name, std::string_view sprite, glm::vec2 anchor,
                    glm::vec2 offset, glm::vec2 size);

/// The coin counter: a dark pill with the coin on its left and the balance. Placed at `anchor`
/// with its pivot there.
UI::TotalCoins& MakeCoinCounter(Engine::GameObject& parent, glm::vec2 anchor, glm::vec2 offset);

/// A rect that fills `parent` and follows the device's safe area.
Engine::RectTransform& SafeArea(Engine::GameObject& parent);

/// Lines up the children of `parent` from its top down, each as wide as it, `spacing` apart:
/// the results table's rows.
void StackRows(Engine::RectTransform& parent, float spacing);
/// Lines up the children of `parent` in rows from its top, centred, as many to a row as its
/// width holds: the bots' name plates.
void FlowPlates(Engine::RectTransform& parent, glm::vec2 cell, glm::vec2 spacing);

/// A full-screen tint behind a screen's controls (not a pointer target).
Engine::Image& Veil(Engine::GameObject& parent, const Engine::Color& color);

}  // namespace Quorvane::Content::ScreenKit
