#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/math/Rect2D.h"
#include "engine/render/Color.h"

namespace Engine {

class Canvas;
class RectTransform;
class UiGeometry;

/// Something a canvas draws in a RectTransform: the base of `Image` and `Text`. Needs a
/// RectTransform on its object (without one it draws nothing and is never hit).
class Graphic : public Component {
public:
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value);
    /// Whether the pointer can hit it (see IsRaycastHit).
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// Whether a pointer at `screenPx` (pixels, bottom-left origin) lands on this graphic: it is
    /// active and enabled, a raycast target, under a canvas, the point is inside its rect (with
    /// every scale and rotation), inside the rect of every active ancestor `Mask`, and no active
    /// ancestor `CanvasGroup` (itself included) has blocks-raycasts off.
    /// Tells the rects that the toolkit's parts on this object changed.
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

    virtual bool IsRaycastHit(const glm::vec2& screenPx) const;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    /// Adds this graphic's triangles (called by the canvas while it fills its draw list).
    virtual void BuildGeometry(UiGeometry& out) = 0;

    /// Grows with every change that alters what is drawn (cached geometry compares it).
    std::uint64_t Version() const { return version; }

protected:
    void Touch() { ++version; }

private:
    Color color = Color::White();
    bool raycastTarget = true;
    std::uint64_t version = 1;
};

} // namespace Engine
