#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Rect2D.h"

namespace Engine {

class Canvas;

/// A 2D affine map (x' = M * (x, y, 1)): how a rectangle's local units land in its parent's or on
/// the screen.
struct Affine2 {
    glm::vec2 X{1.0f, 0.0f};
    glm::vec2 Y{0.0f, 1.0f};
    glm::vec2 Origin{0.0f};

    glm::vec2 Apply(const glm::vec2& p) const { return X * p.x + Y * p.y + Origin; }
    glm::vec2 ApplyVector(const glm::vec2& v) const { return X * v.x + Y * v.y; }
    friend Affine2 operator*(const Affine2& a, const Affine2& b) {
        return {a.ApplyVector(b.X), a.ApplyVector(b.Y), a.Apply(b.Origin)};
    }
    /// False (and `out` untouched) when the map squashes the plane to a line or a point.
    bool Inverse(Affine2& out) const;
};

/// The rectangle of a user-interface object, laid out inside its parent's rectangle. Sits beside
/// the object's engine `Transform`: the Transform gives the hierarchy, its local scale (x, y) and
/// its rotation about z, which scale and turn the rectangle about its pivot for drawing and hit
/// tests; its local position is not used (the anchors and the anchored position place the rect).
///
/// Units are canvas units (reference-resolution units: pixels / the canvas's scale factor).
/// The parent's rectangle is that of the nearest ancestor with a RectTransform; the canvas's own
/// object holds the root, which the canvas sizes to the screen.
///
///   anchor corners  = parent rect's min + parent size * AnchorMin (and AnchorMax)
///   size            = anchor corners apart + SizeDelta
///   pivot in parent = anchor corners' point at Pivot + AnchoredPosition
///
/// So with equal anchors SizeDelta is the size and AnchoredPosition the pivot's offset from the
/// anchor; with anchors at the parent's corners (0, 0)-(1, 1) SizeDelta is how much bigger than
/// the parent the rect is.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const glm::vec2& value) { anchorMin = value; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const glm::vec2& value) { anchorMax = value; }
    /// Both anchors at once.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Point of the rect (0..1 per axis) that the anchored position places and that scale and
    /// rotation turn about.
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(const glm::vec2& value) { pivot = value; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& value) { anchoredPosition = value; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const glm::vec2& value) { sizeDelta = value; }
    /// Fills the parent, inset by `insets` (left, bottom, right, top) canvas units.
    void Stretch(const glm::vec4& insets = glm::vec4(0.0f));
    /// Sets SizeDelta so that the rect is `size` wide and high with the current anchors.
    void SetSize(const glm::vec2& size);

    /// The rectangle in its own units, relative to the pivot (so X = -Pivot.x * width).
    Rect2D Rect() const;
    /// Width and height in canvas units.
    glm::vec2 Size() const;
    /// Where local units land in the parent rectangle's local units (pivot relative).
    Affine2 LocalToParent() const;
    /// Where local units land on the screen, in pixels, with every ancestor's scale and rotation.
    Affine2 LocalToScreen() const;
    /// Bottom-left, top-left, top-right, bottom-right corners in pixels, after scale and rotation.
    std::array<glm::vec2, 4> ScreenCorners() const;
    /// The smallest screen rectangle holding the four corners.
    Rect2D ScreenBounds() const;
    /// The rect in canvas units measured from the canvas's bottom-left corner (no rotation).
    Rect2D CanvasRect() const;
    /// The screen point in local units (pivot relative); false when the rect is squashed flat.
    bool ScreenPointToLocal(const glm::vec2& screenPx, glm::vec2& local) const;
    bool ContainsScreenPoint(const glm::vec2& screenPx) const;

    /// The canvas this rect is drawn by (the nearest ancestor, itself included, with one), or null.
    Canvas* GetCanvas() const;
    /// The nearest ancestor's RectTransform, or null at the root.
    RectTransform* ParentRect() const;

    /// What a rect of the given parent rectangle comes to (shared by the layout walk, which knows
    /// the parent's rect already, and the queries above, which work it out).
    void Resolve(const Rect2D& parentRect, Rect2D& rect, Affine2& toParent) const;

private:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

} // namespace Engine
