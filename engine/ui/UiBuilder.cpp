/*
 * Builds interface objects in steps that rest on each other: Child creates the object on the UI
 * layer with its rect, Fill stretches that rect, and Panel, Picture and Label put a graphic on it.
 * Place and Span then replace the stretch with other anchors. MakeCanvas and RectOf reuse a
 * component the object already has, while Child makes a new object on each call.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"

namespace Engine {

RectTransform& UiBuilder::RectOf(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

Canvas& UiBuilder::MakeCanvas(GameObject& object, const glm::vec2& referenceResolution, float matchWidthOrHeight, int sortOrder) {
    object.SetLayer(Layers::UI);
    RectOf(object);
    Canvas& canvas = object.GetComponent<Canvas>() ? *object.GetComponent<Canvas>() : object.AddComponent<Canvas>();
    canvas.SetReferenceResolution(referenceResolution);
    canvas.SetMatchWidthOrHeight(matchWidthOrHeight);
    canvas.SetSortOrder(sortOrder);
    return canvas;
}

RectTransform& UiBuilder::Child(GameObject& parent, std::string name) {
    GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    child.SetLayer(Layers::UI);
    return child.AddComponent<RectTransform>();
}

RectTransform& UiBuilder::Fill(GameObject& parent, std::string name, const glm::vec4& insets) {
    RectTransform& rect = Child(parent, std::move(name));
    rect.Stretch(insets);
    return rect;
}

Image& UiBuilder::Panel(GameObject& parent, std::string name, const Color& color) {
    RectTransform& rect = Fill(parent, std::move(name));
    Image& image = rect.GetGameObject().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Image& UiBuilder::Picture(GameObject& parent, std::string name, std::string_view sprite, const glm::vec4& border) {
    Image& image = Panel(parent, std::move(name), Color::White());
    image.SetSprite(sprite);
    // One non-zero side is enough to switch to slicing; with all four zero the image keeps its
    // default type.
    if (border != glm::vec4(0.0f)) {
        image.SetType(Image::Type::Sliced);
        image.SetBorder(border);
    }
    return image;
}

Text& UiBuilder::Label(GameObject& parent, std::string name, std::string_view text, float fontSize, const Color& color,
                       TextAlignment alignment) {
    RectTransform& rect = Fill(parent, std::move(name));
    Text& label = rect.GetGameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Otherwise the text could take pointer hits meant for the button or panel it lies on.
    label.SetRaycastTarget(false);
    return label;
}

RectTransform& UiBuilder::Place(RectTransform& rect, const glm::vec2& anchor, const glm::vec2& offset, const glm::vec2& size) {
    rect.SetAnchors(anchor, anchor);
    // With the pivot equal to the anchor, the offset runs between matching points of both rects:
    // anchor (0.5, 1) and offset (0, -80) put the top edge 80 units below the parent's top.
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    return rect;
}

RectTransform& UiBuilder::Span(RectTransform& rect, const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec4& insets) {
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot({0.5f, 0.5f});
    // The size delta is relative to the anchored span, and the centre shifts by half the
    // difference of opposite insets. Insets (10, 20, 30, 40) give delta (-40, -60) and position
    // (-10, -10), so the left edge moves in by 10 and the right by 30.
    rect.SetSizeDelta({-(insets.x + insets.z), -(insets.y + insets.w)});
    rect.SetAnchoredPosition({(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f});
    return rect;
}

} // namespace Engine
