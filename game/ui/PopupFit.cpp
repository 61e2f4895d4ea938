#include "game/ui/PopupFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quorvane::UI {

float PopupFit::ScaleFor(glm::vec2 canvasSize) const {
    const glm::vec2 needed = PanelSize + glm::vec2(2.0f * Overhang);
    if (needed.x <= 0.0f || needed.y <= 0.0f || canvasSize.x <= 0.0f || canvasSize.y <= 0.0f) return 1.0f;
    const float byHeight = (canvasSize.y - BottomRoom - 2.0f * Margin) / needed.y;
    const float byWidth = (canvasSize.x - 2.0f * Margin) / needed.x;
    return std::clamp(std::min(byHeight, byWidth), 0.25f, 1.0f);
}

float PopupFit::PanelLiftFor(glm::vec2 canvasSize, float scale) const {
    // Centred on the screen unless that puts the panel's bottom under the banner's strip; then
    // as low as the strip allows (the scale leaves room for it under the top edge).
    const float half = (PanelSize.y * 0.5f + Overhang) * scale;
    const float lowest = BottomRoom + Margin + half;
    return std::max(0.0f, lowest - canvasSize.y * 0.5f);
}

void PopupFit::Start() { Fit(); }

void PopupFit::LateUpdate() {
    const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (canvas && canvas->CanvasSize() != fittedFor) Fit();
}

void PopupFit::Fit() {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const glm::vec2 size = canvas->CanvasSize();
    const float scale = ScaleFor(size);
    // A rect 1 / scale times the screen, scaled by `scale` about the screen's middle: the same
    // screen, with everything inside drawn smaller.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta(size / scale);
    GetTransform().SetLocalScale({scale, scale, 1.0f});
    if (Engine::RectTransform* box = panel.Get()) box->SetAnchoredPosition({0.0f, PanelLiftFor(size, scale) / scale});
    fittedFor = size;
}

}  // namespace Quorvane::UI
