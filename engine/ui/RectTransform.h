#pragma once

#include <array>

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect2D.h"

namespace Engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class LayoutElement;
class LayoutGroup;
class Mask;
class ModelView;
class Text;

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
///
/// Where a rect lands is worked out once and kept until anything that could move a rect changes
/// (a rect's values, a Transform above one, the hierarchy, a canvas, the screen size), so the
/// queries below are cheap when asked again and again (hit tests, drawing).
class RectTransform : public Component, private TransformListener {
public:
    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const glm::vec2& value) { Assign(anchorMin, value); }
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const glm::vec2& value) { Assign(anchorMax, value); }
    /// Both anchors at once.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        Assign(anchorMin, min);
        Assign(anchorMax, max);
    }
    /// Point of the rect (0..1 per axis) that the anchored position places and that scale and
    /// rotation turn about.
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(const glm::vec2& value) { Assign(pivot, value); }
    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& value) { Assign(anchoredPosition, value); }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const glm::vec2& value) { Assign(sizeDelta, value); }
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

    /// What a rect of the given parent rectangle comes to.
    void Resolve(const Rect2D& parentRect, Rect2D& rect, Affine2& toParent) const;

    /// Grows whenever something changes that could move any rect; a rect's kept result is good
    /// while it has not grown. Canvases and the toolkit's own code call `Invalidate`.
    static std::uint64_t Revision() { return revision; }
    static void Invalidate() { ++revision; }

    /// The toolkit's components on this rect's object, found once per change of them (their
    /// Awake and OnDestroy call `InvalidateParts`): the layout, the drawing and the hit tests ask
    /// for them every frame.
    struct UiParts {
        std::uint64_t Revision = 0;
        Engine::Canvas* Canvas = nullptr;
        Engine::Graphic* Graphic = nullptr;
        Engine::Text* Text = nullptr;
        Engine::Image* Image = nullptr;
        Engine::CanvasGroup* Group = nullptr;
        Engine::Mask* Mask = nullptr;
        Engine::LayoutElement* Element = nullptr;
        Engine::LayoutGroup* Layout = nullptr;
        Engine::ModelView* View = nullptr;
    };
    const UiParts& Parts() const;
    static void InvalidateParts() {
        ++partsRevision;
        ++revision;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Resolved {
        std::uint64_t Revision = 0;
        glm::ivec2 Screen{-1};
        Rect2D Rect;
        Affine2 ToScreen;
        RectTransform* Parent = nullptr;
        Engine::Canvas* OwnCanvas = nullptr;
        Engine::Canvas* Owner = nullptr;
    };
    const Resolved& Current() const;
    void OnTransformChanged(Transform&) override { Invalidate(); }
    void Assign(glm::vec2& field, const glm::vec2& value) {
        if (field == value) return;
        field = value;
        Invalidate();
    }

    static inline std::uint64_t revision = 1;
    static inline std::uint64_t partsRevision = 1;
    mutable Resolved resolved;
    mutable UiParts parts;
    bool listening = false;
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

} // namespace Engine
