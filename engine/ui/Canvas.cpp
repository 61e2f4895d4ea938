/*
 * Holds a canvas's scaling settings and derives its pixel size, scale and safe area from the
 * current screen. Changes to the scaling settings, and enabling or disabling, invalidate the
 * rects, because their results depend on them. While enabled the canvas is registered with its
 * scene's UiSystem.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

Graphic* Canvas::LiveGraphic(const RectTransform& rect) {
    Graphic* g = rect.Parts().Graphic;
    return g && g->IsActiveAndEnabled() ? g : nullptr;
}

void Canvas::SetReferenceResolution(const glm::vec2& value) {
    // Written as negated tests so that NaN is refused too.
    if (!(value.x > 0.0f) || !(value.y > 0.0f)) {
        Log::Error("Canvas {}: reference resolution {}x{} refused (both sides must be positive)", GetGameObject().Name(),
                   value.x, value.y);
        return;
    }
    referenceResolution = value;
    RectTransform::Invalidate();
}

void Canvas::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight = std::clamp(value, 0.0f, 1.0f);
    RectTransform::Invalidate();
}

void Canvas::SetSortOrder(int value) { sortOrder = value; }

glm::vec2 Canvas::ScreenSize() const {
    const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
    if (w <= 0 || h <= 0) return referenceResolution;
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = ScreenSize();
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // A 2160x1920 screen on a 1080x1920 reference has logs 1 and 0; a match of 0.5 blends them to
    // 0.5, a scale of about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

Rect2D Canvas::SafeArea() const {
    if (safeAreaOverride) return *safeAreaOverride;
    const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
    if (w <= 0 || h <= 0) return {0.0f, 0.0f, referenceResolution.x, referenceResolution.y};
    return Input::SafeArea();
}

void Canvas::OnEnable() {
    RectTransform::Invalidate();
    system = &GetScene().System<UiSystem>();
    system->Add(*this);
}

void Canvas::OnDisable() {
    RectTransform::Invalidate();
    // The system kept from OnEnable is the one left, and clearing it makes a second call harmless.
    if (system) system->Remove(*this);
    system = nullptr;
}

} // namespace Engine
