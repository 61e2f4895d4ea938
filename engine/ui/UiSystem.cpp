/*
 * Turns the scene's canvases into one draw list per frame. PreRender sorts the canvases, runs the
 * registered layout controllers, empties the list and then walks each canvas's object tree. The
 * walk passes rectangle, transform, opacity and clip down from parent to child, and hands back up
 * the range of the list that each subtree filled. Those ranges are recorded with the picture
 * store, which is applied to the list once every canvas is in it. Layout has to run before the
 * walk, because the walk reads the rectangles that layout settles.
 */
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

// The header declares list before geometry, so the list is already constructed when geometry
// receives it.
UiSystem::UiSystem(Scene& s) : scene(s), geometry(list, GlyphAtlas::Shared()) {
    canvases.reserve(8);
    ordered.reserve(8);
}

void UiSystem::Add(Canvas& canvas) {
    // A canvas added twice keeps its first place, which decides ties between equal sort orders.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
    Order();
}

void UiSystem::Remove(Canvas& canvas) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &canvas), canvases.end());
    Order();
}

// Starts again from canvases, which holds the order of adding. Canvases A, B, C with sort orders
// 2, 0, 2 come out as B, A, C.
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

void LayoutController::Join(Component& owner, LayoutController& controller) {
    owner.GetScene().System<UiSystem>().AddLayout(owner, controller);
}

void LayoutController::Leave(Component& owner) {
    // Leaving does nothing when the scene has no UiSystem, whereas Join relies on System to supply
    // one.
    if (auto* ui = owner.GetScene().FindSystem<UiSystem>()) ui->RemoveLayout(owner);
}

void UiSystem::AddLayout(Component& component, LayoutController& controller) {
    // The first registration of a component wins; a second one is ignored, even with another
    // controller. The depth of 0 is a placeholder until Layout counts it.
    for (const LayoutEntry& e : layouts)
        if (e.Owner == &component) return;
    layouts.push_back({&component, &controller, 0});
}

void UiSystem::RemoveLayout(Component& component) {
    layouts.erase(std::remove_if(layouts.begin(), layouts.end(), [&](const LayoutEntry& e) { return e.Owner == &component; }),
                  layouts.end());
}

namespace {

// The vector holds edges (left, top, right, bottom order of x, y, x, y), not a size. Without
// overlap an upper edge falls below its lower one: 0 to 100 against 120 to 150 gives 120 to 100,
// which callers test for.
glm::vec4 Intersect(const glm::vec4& a, const Rect2D& b) {
    return {std::max(a.x, b.X), std::max(a.y, b.Y), std::min(a.z, b.XMax()), std::min(a.w, b.YMax())};
}

} // namespace

void UiSystem::Layout() {
    if (layouts.empty()) return;
    for (LayoutEntry& e : layouts) {
        // Counted afresh on each pass, so an object moved to another parent is sorted by its
        // present depth.
        e.Depth = 0;
        for (const Transform* t = e.Owner->GetTransform().Parent(); t; t = t->Parent()) ++e.Depth;
    }
    // Deepest first (insertion sort: stable, and no scratch memory).
    for (std::size_t i = 1; i < layouts.size(); ++i) {
        const LayoutEntry e = layouts[i];
        std::size_t j = i;
        // The strict comparison leaves entries of equal depth in the order they had.
        while (j > 0 && layouts[j - 1].Depth < e.Depth) {
            layouts[j] = layouts[j - 1];
            --j;
        }
        layouts[j] = e;
    }
    // Sizes bottom-up, then places top-down.
    for (const LayoutEntry& e : layouts)
        if (e.Owner->IsActiveAndEnabled()) e.Controller->LayoutSelf();
    // The same list read backwards puts parents first, so a parent has placed its children before
    // they place their own. The test reads i before the decrement, so the body never sees a
    // wrapped index.
    for (std::size_t i = layouts.size(); i-- > 0;)
        if (layouts[i].Owner->IsActiveAndEnabled()) layouts[i].Controller->LayoutChildren();
}

void UiSystem::PreRender() {
    // With drawing off, layout is skipped too and the list keeps its last contents.
    if (!drawing) return;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    atlas.BeginFrame();
    // Add and Remove sort as well; sorting here picks up a sort order changed since then.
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
        // Canvas coordinates have their zero in the middle. At scale 2 on a 1600 by 1200 screen,
        // the corner (-400, -300) lands on (0, 0).
        toScreen.Origin = canvas->ScreenSize() * 0.5f;
        const Rect2D rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        // What lies off the screen is not sent (the store's pages beside the one shown).
        const glm::vec2 screen = canvas->ScreenSize();
        Walk(root, rect, toScreen, 1.0f, glm::vec4(0.0f, 0.0f, screen.x, screen.y), s);
    }
    pictures.Apply(list, atlas);
}

// Goes depth first, adding an object's own graphic before its children's. Opacity and clip are
// passed as values for the subtree, so siblings don't affect each other. An early return gives an
// empty part and skips the whole subtree.
SteadyPictures::Part UiSystem::Walk(GameObject& object, const Rect2D& parentRect, const Affine2& parentToScreen, float alpha,
                                    const glm::vec4& clip, float scaleFactor) {
    SteadyPictures::Part drawn;
    drawn.First = drawn.Last = static_cast<int>(list.Vertices().size());
    if (!object.ActiveInHierarchy()) return drawn;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // Objects without a rect pass their parent's on to their children.
    Rect2D rect = parentRect;
    Affine2 toScreen = parentToScreen;
    glm::vec4 childClip = clip;
    if (rt) {
        // The rect's kept result: worked out once per change, shared with the hit tests.
        rect = rt->Rect();
        toScreen = rt->LocalToScreen();
        const RectTransform::UiParts& parts = rt->Parts();
        // Group opacities multiply on the way down: 0.5 inside 0.5 draws at 0.25.
        if (parts.Group && parts.Group->Enabled()) alpha *= parts.Group->Alpha();
        if (alpha <= 0.0f) return drawn;
        const bool masking = parts.Mask && parts.Mask->Enabled();
        Rect2D bounds;
        if (masking || (parts.View && parts.View->IsActiveAndEnabled())) bounds = rt->ScreenBounds();
        if (masking) {
            childClip = Intersect(clip, bounds);
            if (childClip.z <= childClip.x || childClip.w <= childClip.y) return drawn;
        }
        if (parts.Graphic && parts.Graphic->IsActiveAndEnabled() && (!masking || parts.Mask->ShowMaskGraphic())) {
            const int first = drawn.Last;
            // Uses the incoming clip rather than childClip: a mask cuts its children, not its own
            // graphic.
            geometry.Begin(rect, toScreen, alpha, clip, scaleFactor);
            parts.Graphic->BuildGeometry(geometry);
            const SteadyPictures::Part own = SteadyPictures::Scan(list, first);
            pictures.Record(parts.Graphic, own);
            SteadyPictures::Merge(drawn, own);
        }
        if (parts.View && parts.View->IsActiveAndEnabled()) {
            const glm::vec4 c = Intersect(childClip, bounds);
            // AddModels is given a corner and a size, so the edges (10, 20, 110, 70) are passed as
            // (10, 20, 100, 50).
            if (c.z > c.x && c.w > c.y) list.AddModels(parts.View, bounds, {c.x, c.y, c.z - c.x, c.w - c.y});
            // Models are drawn between the triangles: nothing holding them can be one picture.
            drawn.Flat = false;
        }
    }
    const int ownEnd = drawn.Last;
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        // Canvases are walked as roots by PreRender, so walking a nested one here as well would
        // draw it twice.
        if (const RectTransform* r = o.GetComponent<RectTransform>(); r && r->Parts().Canvas) continue;
        SteadyPictures::Merge(drawn, Walk(o, rect, toScreen, alpha, childClip, scaleFactor));
    }
    // The widget with its children (alone it is its graphic's part, recorded above).
    if (rt && drawn.Last > ownEnd) pictures.Record(rt, drawn);
    return drawn;
}

} // namespace Engine
