#pragma once

#include <glm/glm.hpp>

namespace Engine {

class GameObject;
class Graphic;

/// What the event system tells a `PointerHandler` about one pointer. Pointers to scene objects are
/// valid for the duration of the call only.
struct PointerEvent {
    /// A touch's finger id (`Input::MouseFingerId` for the mouse acting as a finger), or
    /// `KeysPointerId` when the keyboard or the pad pressed the focused button.
    static constexpr int KeysPointerId = -2;

    int PointerId = 0;
    /// Pixels from the bottom-left corner, y up: where the pointer is now.
    glm::vec2 Position{0.0f};
    /// Where it went down.
    glm::vec2 PressPosition{0.0f};
    /// Pixels moved since the last event of this press.
    glm::vec2 Delta{0.0f};
    /// The graphic the pointer is over now (null over nothing, and for drags and keys).
    Graphic* Hit = nullptr;
    /// The object that got the down (the pressed one), or null.
    GameObject* PressTarget = nullptr;
    /// The press moved past the drag threshold: it is a drag and will not click.
    bool Dragging = false;

    bool FromKeys() const { return PointerId == KeysPointerId; }
};

}  // namespace Engine
