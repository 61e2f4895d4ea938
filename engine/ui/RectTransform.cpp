#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

bool Affine2::Inverse(Affine2& out) const {
    const float det = X.x * Y.y - Y.x * X.y;
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.X = glm::vec2(Y.y, -X.y) * inv;
    out.Y = glm::vec2(-Y.x, X.x) * inv;
    out.Origin = -(out.X * Origin.x + out.Y * Origin.y);
    return true;
}

namespace {

/// The Transform's scale and turn about z, as the rect applies them about its pivot.
Affine2 ScaleAndTurn(const Transform& t) {
    const glm::vec3 scale = t.LocalScale();
    const glm::quat q = t.LocalRotation();
    // The turn about z: where the rotation takes the x axis, seen in the xy plane.
    const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    float c = 1.0f, s = 0.0f;
    const float len = std::sqrt(x.x * x.x + x.y * x.y);
    if (len > 1e-6f && (std::abs(x.y) > 1e-7f || x.x < 0.0f)) {
        c = x.x / len;
        s = x.y / len;
    }
    Affine2 m;
    m.X = glm::vec2(c, s) * scale.x;
    m.Y = glm::vec2(-s, c) * scale.y;
    return m;
}

} // namespace

void RectTransform::Stretch(const glm::vec4& insets) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // With the anchors at the corners, the inset corners are the pivot's offset and the size.
    sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
    anchoredPosition = {insets.x * (1.0f - pivot.x) - insets.z * pivot.x, insets.y * (1.0f - pivot.y) - insets.w * pivot.y};
}

void RectTransform::SetSize(const glm::vec2& size) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

RectTransform* RectTransform::ParentRect() const {
    if (GetComponent<Canvas>()) return nullptr;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* r = t->GetGameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

void RectTransform::Resolve(const Rect2D& parentRect, Rect2D& rect, Affine2& toParent) const {
    const glm::vec2 parentMin{parentRect.X, parentRect.Y};
    const glm::vec2 parentSize{parentRect.Width, parentRect.Height};
    const glm::vec2 cornerMin = parentMin + parentSize * anchorMin;
    const glm::vec2 cornerMax = parentMin + parentSize * anchorMax;
    const glm::vec2 size = cornerMax - cornerMin + sizeDelta;
    const glm::vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
    rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    toParent = ScaleAndTurn(GetTransform());
    toParent.Origin = pivotAt;
}

Rect2D RectTransform::Rect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        const glm::vec2 size = canvas->CanvasSize();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    const RectTransform* parent = ParentRect();
    const Rect2D parentRect = parent ? parent->Rect() : Rect2D{};
    Rect2D rect;
    Affine2 ignored;
    Resolve(parentRect, rect, ignored);
    return rect;
}

glm::vec2 RectTransform::Size() const {
    const Rect2D r = Rect();
    return {r.Width, r.Height};
}

Affine2 RectTransform::LocalToParent() const {
    if (GetComponent<Canvas>()) return {};
    const RectTransform* parent = ParentRect();
    Rect2D rect;
    Affine2 toParent;
    Resolve(parent ? parent->Rect() : Rect2D{}, rect, toParent);
    return toParent;
}

Affine2 RectTransform::LocalToScreen() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        const float s = canvas->ScaleFactor();
        Affine2 m;
        m.X = {s, 0.0f};
        m.Y = {0.0f, s};
        m.Origin = canvas->ScreenSize() * 0.5f;
        return m;
    }
    const RectTransform* parent = ParentRect();
    if (!parent) return LocalToParent();
    return parent->LocalToScreen() * LocalToParent();
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    const Rect2D r = Rect();
    const Affine2 m = LocalToScreen();
    return {m.Apply({r.X, r.Y}), m.Apply({r.X, r.YMax()}), m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.Y})};
}

Rect2D RectTransform::ScreenBounds() const {
    const auto corners = ScreenCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect2D RectTransform::CanvasRect() const {
    const Canvas* canvas = GetCanvas();
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    const Rect2D b = ScreenBounds();
    return {b.X / s, b.Y / s, b.Width / s, b.Height / s};
}

bool RectTransform::ScreenPointToLocal(const glm::vec2& screenPx, glm::vec2& local) const {
    Affine2 inverse;
    if (!LocalToScreen().Inverse(inverse)) return false;
    local = inverse.Apply(screenPx);
    return true;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPx) const {
    glm::vec2 local;
    if (!ScreenPointToLocal(screenPx, local)) return false;
    const Rect2D r = Rect();
    return local.x >= r.X && local.x <= r.XMax() && local.y >= r.Y && local.y <= r.YMax();
}

} // namespace Engine
