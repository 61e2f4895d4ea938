#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect2D.h"

namespace Engine {

class Graphic;
class UiSystem;

/// The root of a screen's user interface, covering the whole screen. Widgets are laid out in
/// reference-resolution units ("canvas units") and scaled to the screen by `ScaleFactor`:
///
///   ScaleFactor = 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), match)
///
/// so with `MatchWidthOrHeight` 0 the reference width fills the screen's width, with 1 the
/// reference height fills its height, and in between the two are blended (in log space, so that
/// halving one side and doubling the other cancels out).
///
/// The canvas's object carries the root `RectTransform`, sized to the screen in canvas units with
/// its pivot in the middle; the anchors and position of that root are ignored. Canvases are drawn
/// in increasing `SortOrder` (equal orders: in the order they were enabled), each one's widgets in
/// hierarchy order (a parent under its children, earlier siblings under later ones). Canvases are
/// not nested: a Canvas below another is drawn by neither.
///
/// The screen is `Input`'s screen size and safe area (the platform feeds both); headless runs
/// without a screen use the reference resolution.
class Canvas : public Component {
public:
    glm::vec2 ReferenceResolution() const { return referenceResolution; }
    /// Non-positive sides are refused (logged).
    void SetReferenceResolution(const glm::vec2& value);
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    /// Limited to 0..1.
    void SetMatchWidthOrHeight(float value);
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value);

    /// Screen size in pixels.
    glm::vec2 ScreenSize() const;
    /// Pixels per canvas unit.
    float ScaleFactor() const;
    /// The screen in canvas units (the root rect's size).
    glm::vec2 CanvasSize() const { return ScreenSize() / ScaleFactor(); }
    /// The device's safe area in pixels from the bottom-left (the override when one is set).
    Rect2D SafeArea() const;
    /// Replaces the device's safe area (tests, previews of a phone with a notch); nullopt: the device's.
    void SetSafeAreaOverride(std::optional<Rect2D> pixels) { safeAreaOverride = pixels; }

    /// Calls `f(Graphic&)` for every active and enabled graphic of this canvas, bottom first, as
    /// they are drawn. Walks the hierarchy as it is now, so objects made or removed this frame are
    /// already (or no longer) there; `f` must not add or remove objects.
    template <typename F>
    void ForEachGraphicInDrawOrder(F&& f) const {
        if (!IsActiveAndEnabled()) return;
        VisitGraphics(GetGameObject(), GetGameObject().GetComponent<RectTransform>(), f);
    }

    /// Tells the rects that the toolkit's parts on this object changed.
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename F>
    static void VisitGraphics(const GameObject& object, const RectTransform* rect, F& f) {
        if (!object.ActiveInHierarchy()) return;
        if (rect)
            if (Graphic* g = LiveGraphic(*rect)) f(*g);
        for (const Transform* child : object.GetTransform().Children()) {
            const GameObject& o = child->GetGameObject();
            const RectTransform* r = o.GetComponent<RectTransform>();
            if (r && r->Parts().Canvas) continue;
            VisitGraphics(o, r, f);
        }
    }
    /// The rect's graphic when it has one that is active and enabled, else null.
    static Graphic* LiveGraphic(const RectTransform& rect);

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;
    std::optional<Rect2D> safeAreaOverride;
    UiSystem* system = nullptr;
};

} // namespace Engine
