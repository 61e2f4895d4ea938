#pragma once

#include "engine/core/Ref.h"
#include "engine/tasks/Routine.h"

namespace Engine {
class Curve;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Quorvane::Common {

/// Two small helpers the views share.
class ViewExtensions {
public:
    /// A routine (to be started by, or awaited inside a routine of, the caller's component) that
    /// sets `target`'s scale to the uniform value curve(t) each frame for t from 0 to the curve's
    /// last key, then to the last key's value. An absolute scale, not a multiple of the rest scale:
    /// objects that bounce rest at scale 1. `curve` must outlive the routine (a field of the
    /// component that runs it, or of the configuration); a target that goes away ends it.
    static Engine::Routine Bounce(Engine::Transform& target, const Engine::Curve& curve);

    /// Anchors `rect` to the device's safe area: the minimum anchor is the safe area's corner
    /// divided by the screen size in pixels, the maximum anchor its far corner divided by it, each
    /// axis on its own. For a rect directly under the canvas's full-screen root.
    static void ApplySafeArea(Engine::RectTransform& rect);
};

}  // namespace Quorvane::Common
