#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

class Canvas;
class GameObject;
class Scene;

/// Short ways for content code (screen and popup templates) to make user-interface objects: one
/// call gives a child with its RectTransform placed, and the Image or Text on it. Every call
/// returns the new object's component so the caller goes on setting it up.
///
///   auto& canvas = UiBuilder::MakeCanvas(root, {1080, 1920}, 0.5f);
///   Image& panel = UiBuilder::Panel(root, "Panel", Color::FromHex(0x2b2f4a));
///   UiBuilder::Place(panel, {0.5f, 0.5f}, {0, 0}, {800, 600});
///   Text& title = UiBuilder::Label(panel.GetGameObject(), "Title", "SETTINGS", 64);
///   UiBuilder::Place(title, {0.5f, 1.0f}, {0, -80}, {700, 100});
class UiBuilder {
public:
    /// Turns `object` into a canvas (adds the Canvas and its root RectTransform).
    static Canvas& MakeCanvas(GameObject& object, const glm::vec2& referenceResolution, float matchWidthOrHeight,
                              int sortOrder = 0);
    /// A new child on the "UI" layer with a RectTransform (centred, 100 x 100 canvas units).
    static RectTransform& Child(GameObject& parent, std::string name);
    /// A child filling the parent.
    static RectTransform& Fill(GameObject& parent, std::string name, const glm::vec4& insets = glm::vec4(0.0f));
    /// A child with an Image of plain colour, filling the parent.
    static Image& Panel(GameObject& parent, std::string name, const Color& color);
    /// A child with an Image of the named sprite (nine-sliced when `border` is not zero), filling
    /// the parent. An unknown sprite logs and leaves a plain white image.
    static Image& Picture(GameObject& parent, std::string name, std::string_view sprite,
                          const glm::vec4& border = glm::vec4(0.0f));
    /// A child with a Text filling the parent (centred, wrapping, not a raycast target).
    static Text& Label(GameObject& parent, std::string name, std::string_view text, float fontSize,
                       const Color& color = Color::White(), TextAlignment alignment = TextAlignment::Center);

    /// Anchors both corners at `anchor` (0..1 of the parent), the pivot there too, the pivot
    /// `offset` canvas units from it, and the size.
    static RectTransform& Place(RectTransform& rect, const glm::vec2& anchor, const glm::vec2& offset, const glm::vec2& size);
    /// The same for the rect of a component's object.
    template <typename T>
    static T& Place(T& component, const glm::vec2& anchor, const glm::vec2& offset, const glm::vec2& size) {
        Place(RectOf(component.GetGameObject()), anchor, offset, size);
        return component;
    }
    /// Anchored between `anchorMin` and `anchorMax`, inset by `insets` (left, bottom, right, top).
    static RectTransform& Span(RectTransform& rect, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                               const glm::vec4& insets = glm::vec4(0.0f));

    /// The object's RectTransform (added when missing).
    static RectTransform& RectOf(GameObject& object);
};

} // namespace Engine
