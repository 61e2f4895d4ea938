/*
 * Fits the object's rectangle to the safe area when enabled, then compares the canvas in each
 * `LateUpdate` and refits only on a change.
 */
#include "game/ui/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ViewExtensions.h"

namespace Quorvane::UI {

void SafeAreaFitter::OnEnable() { Fit(); }

void SafeAreaFitter::LateUpdate() { Fit(); }

void SafeAreaFitter::Fit() {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const glm::vec2 screen = canvas->ScreenSize();
    const Engine::Rect2D area = canvas->SafeArea();
    // `fittedScreen` starts at -1, which no real screen size equals, so the first fit goes
    // through.
    if (screen == fittedScreen && area == fittedArea) return;
    fittedScreen = screen;
    fittedArea = area;
    Quorvane::Common::ViewExtensions::ApplySafeArea(*rect);
}

}  // namespace Quorvane::UI
