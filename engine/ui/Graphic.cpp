/*
 * Decides whether a pointer position lands on a graphic, and counts colour changes so that cached
 * geometry can be seen to be stale. The hit test starts with the graphic's own flags and rect,
 * then checks its canvas, then climbs the parent rects; one refusal on the way ends it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::SetColor(const Color& value) {
    // An equal colour leaves the version alone, so geometry cached against it stays valid.
    if (value == color) return;
    color = value;
    Touch();
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rt = GetRectTransform();
    return rt ? rt->GetCanvas() : nullptr;
}

bool Graphic::IsRaycastHit(const glm::vec2& screenPx) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    const RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    // The cheap test first: most graphics are nowhere near the finger.
    if (!rt->ContainsScreenPoint(screenPx)) return false;
    const Canvas* canvas = rt->GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    for (const RectTransform* r = rt; r; r = r->ParentRect()) {
        const RectTransform::UiParts& parts = r->Parts();
        if (parts.Group && parts.Group->Enabled() && !parts.Group->BlocksRaycasts()) return false;
        // The graphic's own rect was tested before the walk, so a mask on the same object is left
        // out here.
        if (parts.Mask && parts.Mask->Enabled() && r != rt) {
            // The same upright box the drawing is clipped to.
            const Rect2D box = r->ScreenBounds();
            if (screenPx.x < box.X || screenPx.y < box.Y || screenPx.x > box.XMax() || screenPx.y > box.YMax()) return false;
        }
    }
    return true;
}

} // namespace Engine
