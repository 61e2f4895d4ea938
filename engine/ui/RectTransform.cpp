/*
 * Works out where a rectangle lands on the screen and keeps the result until a shared revision
 * counter shows it is stale. The geometry queries go through Current(), which on a mismatch climbs
 * the parent rects up to a canvas and combines their maps on the way back. Changes only raise the
 * static counter, so one change makes the kept results of all rects stale, and the work waits for
 * the next query. Parts() keeps the object's components in the same way under a second counter,
 * and raising that one raises the first too, because a canvas among the parts changes the layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"

namespace Engine {

bool Affine2::Inverse(Affine2& out) const {
    const float det = X.x * Y.y - Y.x * X.y;
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    // X is overwritten before Y is worked out from it, so `out` must not be the map being
    // inverted.
    out.X = glm::vec2(Y.y, -X.y) * inv;
    out.Y = glm::vec2(-Y.x, X.x) * inv;
    // Uses the new axes, so it has to come after them: it is the point that the original Origin
    // maps back to zero from.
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
    // Without a visible turn c and s stay exactly 1 and 0, which keeps upright rects free of
    // rounding. A half turn also has x.y near 0, so the sign of x.x tells it apart. When the x
    // axis points along z there is no direction to normalise.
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

void RectTransform::Awake() {
    // From here on a change of the Transform reaches OnTransformChanged, which makes the kept
    // results stale. The flag lets OnDestroy remove only a listener that was added.
    GetTransform().AddListener(this);
    listening = true;
    InvalidateParts();
}

void RectTransform::OnEnable() { Invalidate(); }
void RectTransform::OnDisable() { Invalidate(); }

void RectTransform::OnDestroy() {
    if (listening) GetTransform().RemoveListener(this);
    listening = false;
    InvalidateParts();
}

void RectTransform::Stretch(const glm::vec4& insets) {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    // With the anchors at the corners, the inset corners are the pivot's offset and the size.
    SetSizeDelta({-(insets.x + insets.z), -(insets.y + insets.w)});
    // Insets of 10 left and 30 right with a pivot of 0.5 give a size delta of -40 and a position
    // of 10 * 0.5 - 30 * 0.5 = -10.
    SetAnchoredPosition({insets.x * (1.0f - pivot.x) - insets.z * pivot.x, insets.y * (1.0f - pivot.y) - insets.w * pivot.y});
}

void RectTransform::SetSize(const glm::vec2& size) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    // Takes away what the anchors already span: with anchors 0 to 1 in a parent 200 wide, a size
    // of 150 needs a delta of -50. The delta is fixed at this moment, so the rect still grows with
    // a parent that is resized later.
    SetSizeDelta(size - (anchorMax - anchorMin) * parentSize);
}

const RectTransform::UiParts& RectTransform::Parts() const {
    if (parts.Revision == partsRevision) return parts;
    UiParts p;
    for (const auto& c : GetGameObject().Components()) {
        Component* raw = c.get();
        // The first component of each kind wins; later ones are passed over.
        if (!p.Canvas) p.Canvas = dynamic_cast<Canvas*>(raw);
        if (!p.Graphic) {
            p.Graphic = dynamic_cast<Graphic*>(raw);
            if (p.Graphic) {
                // Text and Image are taken from the first graphic only, so when set they are the
                // same component as Graphic.
                p.Text = dynamic_cast<Text*>(raw);
                p.Image = dynamic_cast<Image*>(raw);
            }
        }
        if (!p.Group) p.Group = dynamic_cast<CanvasGroup*>(raw);
        if (!p.Mask) p.Mask = dynamic_cast<Mask*>(raw);
        if (!p.Element) p.Element = dynamic_cast<LayoutElement*>(raw);
        if (!p.Layout) p.Layout = dynamic_cast<LayoutGroup*>(raw);
        if (!p.View) p.View = dynamic_cast<ModelView*>(raw);
    }
    p.Revision = partsRevision;
    parts = p;
    return parts;
}

const RectTransform::Resolved& RectTransform::Current() const {
    const glm::ivec2 screen{Input::ScreenWidth(), Input::ScreenHeight()};
    // The screen size is compared as well as the revision, so a resize alone is enough to force a
    // new result.
    if (resolved.Revision == revision && resolved.Screen == screen) return resolved;
    Resolved r;
    r.OwnCanvas = Parts().Canvas;
    if (r.OwnCanvas) {
        const glm::vec2 size = r.OwnCanvas->CanvasSize();
        const float s = r.OwnCanvas->ScaleFactor();
        r.Rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        r.ToScreen.X = {s, 0.0f};
        r.ToScreen.Y = {0.0f, s};
        // The canvas rect is centred on its own origin, so local (0, 0) must land in the middle of
        // the screen.
        r.ToScreen.Origin = r.OwnCanvas->ScreenSize() * 0.5f;
        r.Owner = r.OwnCanvas;
    } else {
        // Ancestors without a RectTransform are stepped over, and their scale and turn do not
        // enter the map.
        for (const Transform* t = GetTransform().Parent(); t && !r.Parent; t = t->Parent())
            r.Parent = t->GetGameObject().GetComponent<RectTransform>();
        Affine2 toParent;
        if (r.Parent) {
            const Resolved& p = r.Parent->Current();
            Resolve(p.Rect, r.Rect, toParent);
            r.ToScreen = p.ToScreen * toParent;
            r.Owner = p.Owner;
        } else {
            // With no parent rect the anchors collapse to the point (0, 0), the size is SizeDelta
            // alone, and Owner stays null.
            Resolve(Rect2D{}, r.Rect, toParent);
            r.ToScreen = toParent;
        }
    }
    r.Revision = revision;
    r.Screen = screen;
    resolved = r;
    return resolved;
}

RectTransform* RectTransform::ParentRect() const { return Current().Parent; }

Canvas* RectTransform::GetCanvas() const { return Current().Owner; }

void RectTransform::Resolve(const Rect2D& parentRect, Rect2D& rect, Affine2& toParent) const {
    const glm::vec2 parentMin{parentRect.X, parentRect.Y};
    const glm::vec2 parentSize{parentRect.Width, parentRect.Height};
    const glm::vec2 cornerMin = parentMin + parentSize * anchorMin;
    const glm::vec2 cornerMax = parentMin + parentSize * anchorMax;
    // With a parent from -100 to 100, anchors 0.25 and 0.75, size delta 20, pivot 0.5 and position
    // 5, the corners are -50 and 50, the size is 120, the pivot lands at 5 and the rect starts at
    // -60.
    const glm::vec2 size = cornerMax - cornerMin + sizeDelta;
    const glm::vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
    rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    toParent = ScaleAndTurn(GetTransform());
    // Set last, because the assignment above replaces the whole map. The Transform gives only
    // scale and turn, never a position.
    toParent.Origin = pivotAt;
}

Rect2D RectTransform::Rect() const { return Current().Rect; }

glm::vec2 RectTransform::Size() const {
    const Rect2D& r = Current().Rect;
    return {r.Width, r.Height};
}

Affine2 RectTransform::LocalToParent() const {
    const Resolved& r = Current();
    // A canvas's own rect is the root, so its map is the identity.
    if (r.OwnCanvas) return {};
    Rect2D rect;
    Affine2 toParent;
    // Worked out again on each call, since only the map to the screen is kept.
    Resolve(r.Parent ? r.Parent->Current().Rect : Rect2D{}, rect, toParent);
    return toParent;
}

Affine2 RectTransform::LocalToScreen() const { return Current().ToScreen; }

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    const Resolved& c = Current();
    const Rect2D& r = c.Rect;
    const Affine2& m = c.ToScreen;
    return {m.Apply({r.X, r.Y}), m.Apply({r.X, r.YMax()}), m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.Y})};
}

Rect2D RectTransform::ScreenBounds() const {
    const auto corners = ScreenCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        // All four corners are needed: a turn or a negative scale can make any of them the lowest
        // or highest.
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
    if (!Current().ToScreen.Inverse(inverse)) return false;
    local = inverse.Apply(screenPx);
    return true;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPx) const {
    glm::vec2 local;
    if (!ScreenPointToLocal(screenPx, local)) return false;
    const Rect2D& r = Current().Rect;
    // Tested in local units, so a turned rect is hit by its true shape and not its bounding box.
    // The edges count as inside.
    return local.x >= r.X && local.x <= r.XMax() && local.y >= r.Y && local.y <= r.YMax();
}

} // namespace Engine
