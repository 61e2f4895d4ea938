#pragma once

namespace Engine {

class Component;

/// A component that drives rects in the layout pass, which runs every frame before drawing:
/// first `LayoutSelf` bottom-up (children before parents: a fitter sizes its own rect to its
/// content, which is laid out by then), then `LayoutChildren` top-down (a layout group places and
/// sizes its children inside its rect, before they place theirs). Mix it into a Component.
class LayoutController {
public:
    virtual void LayoutSelf() {}
    virtual void LayoutChildren() {}

protected:
    ~LayoutController() = default;
    /// The owning component's OnEnable and OnDisable call these: only enabled controllers are
    /// asked to lay out.
    static void Join(Component& owner, LayoutController& controller);
    static void Leave(Component& owner);
};

} // namespace Engine
