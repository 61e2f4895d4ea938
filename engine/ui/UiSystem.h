#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/math/Rect2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteadyPictures.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace Engine {

class Canvas;
class GameObject;
class LayoutController;

/// The scene's user interface: its canvases, laid out and turned into one draw list every frame
/// just before the frame is drawn (the frame loop's PreRender, after LateUpdate), so everything
/// the game changed in the frame shows in it; what has stopped changing goes in it as pictures of
/// itself (SteadyPictures). The renderer draws `DrawList()` over the 3D view.
class UiSystem final : public SceneSystem {
public:
    explicit UiSystem(Scene& scene);

    void PreRender() override;
    /// Whether PreRender lays the canvases out and makes the draw list every frame (the default).
    /// A headless tool that draws nothing switches it off and calls `Layout` itself before it
    /// hit-tests.
    void SetDrawing(bool value) { drawing = value; }
    bool Drawing() const { return drawing; }

    /// Lays out every canvas (layout groups and fitters) without drawing: what hit tests in the
    /// middle of a frame can call after building a screen.
    void Layout();

    const UiDrawList& DrawList() const { return list; }
    /// The parts of the canvases drawn as pictures of themselves once they stop changing.
    const SteadyPictures& Pictures() const { return pictures; }
    /// Enabled canvases, in drawing order (sort order, then the order they were enabled).
    const std::vector<Canvas*>& Canvases() const { return ordered; }

    /// Called by Canvas::OnEnable / OnDisable.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// Called by the layout groups and fitters when enabled and disabled.
    void AddLayout(Component& component, LayoutController& controller);
    void RemoveLayout(Component& component);

private:
    struct LayoutEntry {
        Component* Owner;
        LayoutController* Controller;
        int Depth;
    };
    void Order();
    /// Adds what `object` and its children draw to the list; gives what that was.
    SteadyPictures::Part Walk(GameObject& object, const Rect2D& parentRect, const Affine2& parentToScreen, float alpha,
                              const glm::vec4& clip, float scaleFactor);

    Scene& scene;
    std::vector<Canvas*> canvases;
    std::vector<Canvas*> ordered;
    std::vector<LayoutEntry> layouts;
    UiDrawList list;
    UiGeometry geometry;
    SteadyPictures pictures;
    bool drawing = true;
};

} // namespace Engine
