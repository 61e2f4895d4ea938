#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::SetColor(const Color& value) {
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
    const Canvas* canvas = rt->GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    if (!rt->ContainsScreenPoint(screenPx)) return false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        for (const auto& c : o.Components()) {
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->Enabled() && !group->BlocksRaycasts())
                return false;
            if (auto* mask = dynamic_cast<const Mask*>(c.get()); mask && mask->Enabled() && t != &GetTransform()) {
                // The same upright box the drawing is clipped to.
                if (const auto* maskRect = o.GetComponent<RectTransform>()) {
                    const Rect2D box = maskRect->ScreenBounds();
                    if (screenPx.x < box.X || screenPx.y < box.Y || screenPx.x > box.XMax() || screenPx.y > box.YMax()) return false;
                }
            }
        }
        if (o.GetComponent<Canvas>()) break;
    }
    return true;
}

} // namespace Engine
