#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ModelView.h"

namespace Engine {

UiSystem::UiSystem(Scene& s) : scene(s), geometry(list, GlyphAtlas::Shared()) {
    canvases.reserve(8);
    ordered.reserve(8);
}

void UiSystem::Add(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
    Order();
}

void UiSystem::Remove(Canvas& canvas) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &canvas), canvases.end());
    Order();
}

void UiSystem::Order() {
    ordered = canvases;
    // Insertion sort: stable, and no scratch memory.
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        Canvas* c = ordered[i];
        std::size_t j = i;
        while (j > 0 && ordered[j - 1]->SortOrder() > c->SortOrder()) {
            ordered[j] = ordered[j - 1];
            --j;
        }
        ordered[j] = c;
    }
}

void UiSystem::LayoutTree(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    // Bottom-up: children's own sizes first.
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (!o.GetComponent<Canvas>()) LayoutTree(o);
    }
    for (const auto& c : object.Components())
        if (auto* l = dynamic_cast<LayoutController*>(c.get()); l && c->IsActiveAndEnabled()) l->LayoutSelf();
}

namespace {

void LayoutChildrenTree(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components())
        if (auto* l = dynamic_cast<LayoutController*>(c.get()); l && c->IsActiveAndEnabled()) l->LayoutChildren();
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (!o.GetComponent<Canvas>()) LayoutChildrenTree(o);
    }
}

glm::vec4 Intersect(const glm::vec4& a, const Rect2D& b) {
    return {std::max(a.x, b.X), std::max(a.y, b.Y), std::min(a.z, b.XMax()), std::min(a.w, b.YMax())};
}

} // namespace

void UiSystem::Layout() {
    for (Canvas* canvas : ordered) {
        if (!canvas->IsActiveAndEnabled()) continue;
        LayoutTree(canvas->GetGameObject());
        LayoutChildrenTree(canvas->GetGameObject());
    }
}

void UiSystem::PreRender() {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    atlas.BeginFrame();
    Order();
    Layout();
    list.Clear();
    list.SetAtlas(atlas.GetTexture());
    for (Canvas* canvas : ordered) {
        if (!canvas->IsActiveAndEnabled()) continue;
        GameObject& root = canvas->GetGameObject();
        const glm::vec2 size = canvas->CanvasSize();
        const float s = canvas->ScaleFactor();
        Affine2 toScreen;
        toScreen.X = {s, 0.0f};
        toScreen.Y = {0.0f, s};
        toScreen.Origin = canvas->ScreenSize() * 0.5f;
        const Rect2D rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        // What lies off the screen is not sent (the store's pages beside the one shown).
        const glm::vec2 screen = canvas->ScreenSize();
        Walk(root, rect, toScreen, 1.0f, glm::vec4(0.0f, 0.0f, screen.x, screen.y), s);
    }
}

void UiSystem::Walk(GameObject& object, const Rect2D& parentRect, const Affine2& parentToScreen, float alpha,
                    const glm::vec4& clip, float scaleFactor) {
    if (!object.ActiveInHierarchy()) return;
    Rect2D rect = parentRect;
    Affine2 toScreen = parentToScreen;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    const bool root = object.GetComponent<Canvas>() != nullptr;
    if (rt && !root) {
        Affine2 toParent;
        rt->Resolve(parentRect, rect, toParent);
        toScreen = parentToScreen * toParent;
    }
    const Mask* mask = nullptr;
    for (const auto& c : object.Components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled()) alpha *= g->Alpha();
        if (auto* m = dynamic_cast<Mask*>(c.get()); m && m->Enabled()) mask = m;
    }
    if (alpha <= 0.0f) return;
    glm::vec4 childClip = clip;
    if (mask && rt) {
        const glm::vec2 corners[4] = {toScreen.Apply({rect.X, rect.Y}), toScreen.Apply({rect.X, rect.YMax()}),
                                      toScreen.Apply({rect.XMax(), rect.YMax()}), toScreen.Apply({rect.XMax(), rect.Y})};
        glm::vec2 lo = corners[0], hi = corners[0];
        for (const glm::vec2& p : corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        childClip = Intersect(clip, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        if (childClip.z <= childClip.x || childClip.w <= childClip.y) return;
    }
    if (rt && (!mask || mask->ShowMaskGraphic())) {
        for (const auto& c : object.Components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) {
                geometry.Begin(rect, toScreen, alpha, clip, scaleFactor);
                g->BuildGeometry(geometry);
            }
        }
    }
    if (rt) {
        if (auto* view = object.GetComponent<ModelView>(); view && view->IsActiveAndEnabled()) {
            const glm::vec2 corners[4] = {toScreen.Apply({rect.X, rect.Y}), toScreen.Apply({rect.X, rect.YMax()}),
                                          toScreen.Apply({rect.XMax(), rect.YMax()}), toScreen.Apply({rect.XMax(), rect.Y})};
            glm::vec2 lo = corners[0], hi = corners[0];
            for (const glm::vec2& p : corners) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const glm::vec4 c = Intersect(childClip, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
            if (c.z > c.x && c.w > c.y)
                list.AddModels(view, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, {c.x, c.y, c.z - c.x, c.w - c.y});
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (o.GetComponent<Canvas>()) continue;
        Walk(o, rect, toScreen, alpha, childClip, scaleFactor);
    }
}

} // namespace Engine
