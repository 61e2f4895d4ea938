/*
 * Picks one uniform scale from the canvas size and applies it to the frame's rect. Start fits
 * once; LateUpdate then compares the canvas size with fittedFor and fits again only when they
 * differ. Without a canvas nothing is recorded, so the next LateUpdate tries again.
 */
#include "game/ui/StoreFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quorvane::UI {

float StoreFrame::ScaleFor(glm::vec2 canvasSize) const {
    if (DesignHeight <= 0.0f || DesignWidth <= 0.0f || canvasSize.x <= 0.0f || canvasSize.y <= 0.0f) return 1.0f;
    // With the default fields a 1920 by 1080 canvas gives 1080 * 0.52 / 1000 = 0.56 by height and
    // 1.78 by width, so height decides.
    const float byHeight = canvasSize.y * MaxHeightShare / DesignHeight;
    const float byWidth = canvasSize.x / DesignWidth;
    return std::clamp(std::min(byHeight, byWidth), 0.25f, 1.0f);
}

void StoreFrame::Start() { Fit(); }

void StoreFrame::LateUpdate() {
    const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (canvas && canvas->CanvasSize() != fittedFor) Fit();
}

void StoreFrame::Fit() {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const glm::vec2 size = canvas->CanvasSize();
    const float scale = ScaleFor(size);
    // A rect 1 / scale times the screen, scaled by `scale` about its bottom middle: the same
    // screen, with everything inside drawn smaller.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    // Scaling shrinks the free strip too: with BottomRoom 100 and scale 0.5 it would be 50 high,
    // and this lift of 50 makes it 100 again.
    rect->SetAnchoredPosition({0.0f, BottomRoom * (1.0f - scale)});
    rect->SetSizeDelta(size / scale);
    GetTransform().SetLocalScale({scale, scale, 1.0f});
    fittedFor = size;
}

}  // namespace Quorvane::UI
