/*
 * Checks the canvas shape each frame and places the registered rects again only when it flips
 * between upright and wide.
 */
#include "game/ui/OrientationLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quorvane::UI {

void RectPlacement::ApplyTo(Engine::RectTransform& rect) const {
    rect.SetAnchors(AnchorMin, AnchorMax);
    rect.SetPivot(Pivot);
    rect.SetAnchoredPosition(Position);
    rect.SetSizeDelta(Size);
}

void OrientationLayout::Add(Engine::RectTransform& rect, const RectPlacement& portrait, const RectPlacement& wide) {
    entries.push_back({&rect, portrait, wide});
    // Makes the next `LateUpdate` place every entry, the new one included, even if the shape has
    // not changed.
    applied = false;
}

// Forced, so the rects are placed again on enabling even in an unchanged shape.
void OrientationLayout::OnEnable() { Apply(true); }

void OrientationLayout::LateUpdate() { Apply(false); }

void OrientationLayout::Apply(bool force) {
    const auto* own = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = own ? own->GetCanvas() : nullptr;
    if (!canvas) return;
    const glm::vec2 size = canvas->ScreenSize();
    // A square canvas counts as upright.
    const bool wide = size.x > size.y;
    if (applied && !force && wide == landscape) return;
    landscape = wide;
    applied = true;
    for (const Entry& e : entries)
        if (Engine::RectTransform* rect = e.Rect.Get()) (wide ? e.Landscape : e.Portrait).ApplyTo(*rect);
}

}  // namespace Quorvane::UI
