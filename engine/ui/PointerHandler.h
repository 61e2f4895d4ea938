#pragma once

#include "engine/ui/PointerEvent.h"

namespace Engine {

/// Implemented by components (next to a `Component` base) that react to the pointer: buttons,
/// their press animations, strips that are dragged. The event system sends each event to every
/// enabled component implementing this on ONE object: the first one, from the hit graphic's
/// object up through its ancestors, that has such a component. Drags go, in the same way, to the
/// first object with a handler that `HandlesDrag`, so a strip under its cells still gets them.
class PointerHandler {
public:
    /// The pointer went down on this object (or the focused button was pressed with a key).
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    /// The pointer that went down here lifted, wherever it is now (also after a drag).
    virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
    /// It lifted over the same object it went down on, and it was not a drag. After OnPointerUp.
    virtual void OnPointerClick(const PointerEvent& event) { (void)event; }
    virtual void OnBeginDrag(const PointerEvent& event) { (void)event; }
    virtual void OnDrag(const PointerEvent& event) { (void)event; }
    virtual void OnEndDrag(const PointerEvent& event) { (void)event; }
    /// Whether this handler wants the drag events.
    virtual bool HandlesDrag() const { return false; }

protected:
    ~PointerHandler() = default;
};

}  // namespace Engine
