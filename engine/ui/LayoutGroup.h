#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Text.h"

namespace Engine {

class RectTransform;

/// Padding in canvas units.
struct RectOffset {
    float Left = 0.0f, Right = 0.0f, Top = 0.0f, Bottom = 0.0f;
};

/// The base of the layout groups: places (and may size) the active children of its object that
/// have a RectTransform and do not ignore layout, in child order, inside its rect less the
/// padding. A placed child is anchored at the group's top-left corner (its own anchors are
/// overwritten), so it moves with the group. Groups work out their preferred size from their
/// children's, which a ContentSizeFitter on the group's object uses.
///
/// A child's preferred size along an axis is its LayoutElement's when set, else its own layout
/// group's, else its Text's or Image's (the text's extent, the sprite's size), else its rect's.
class LayoutGroup : public Component, public LayoutController {
public:
    const RectOffset& Padding() const { return padding; }
    void SetPadding(const RectOffset& value) { padding = value; }
    /// Where the children sit when they take less room than the group has.
    TextAlignment ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAlignment value) { childAlignment = value; }

    /// Tells the rects that the toolkit's parts on this object changed.
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

    void OnEnable() override { Join(*this, *this); }
    void OnDisable() override { Leave(*this); }

    /// Preferred width (axis 0) or height (axis 1) of the group for its current children.
    virtual float PreferredSize(int axis) = 0;

    /// What layout asks of a child (see above). Axis 0 is the width, 1 the height.
    static float MinSizeOf(RectTransform& child, int axis);
    static float PreferredSizeOf(RectTransform& child, int axis);
    static float FlexibleSizeOf(RectTransform& child, int axis);
    static bool IgnoresLayout(const RectTransform& child);

protected:
    /// Places `child` with its top-left corner `x` right of and `y` below the group's top-left
    /// corner, `size` big (canvas units).
    void SetChildRect(RectTransform& child, float x, float y, const glm::vec2& size) const;
    /// 0, 0.5 or 1: where along each axis the alignment puts spare room's children.
    glm::vec2 AlignmentFraction() const;

    RectOffset padding;
    TextAlignment childAlignment = TextAlignment::TopLeft;
};

} // namespace Engine
