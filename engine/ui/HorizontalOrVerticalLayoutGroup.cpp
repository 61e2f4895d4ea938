/*
 * Lays children out in a line along one axis, with the other axis handled by the same code through
 * the index `cross`. Placing takes two passes: the first adds up sizes and flexible weights, the
 * second hands out the room left over and moves a running position from child to child. Both
 * passes must work out a child's size and weight alike, or the slots would not add up to the inner
 * size.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

template <typename F>
void HorizontalOrVerticalLayoutGroup::ForEachChild(F&& f) {
    for (Transform* t : GetTransform().Children())
        if (auto* child = t->GetGameObject().GetComponent<RectTransform>(); child && !IgnoresLayout(*child)) f(*child);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int a) {
    float total = a == 0 ? padding.Left + padding.Right : padding.Top + padding.Bottom;
    float along = 0.0f, across = 0.0f;
    int count = 0;
    ForEachChild([&](RectTransform& child) {
        const float size = PreferredSizeOf(child, a);
        along += size;
        across = std::max(across, size);
        ++count;
    });
    // Three children have two gaps; the limit at zero leaves an empty group with just its padding.
    if (a == axis) return total + along + spacing * static_cast<float>(std::max(count - 1, 0));
    return total + across;
}

void HorizontalOrVerticalLayoutGroup::LayoutChildren() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const glm::vec2 size = own->Size();
    const glm::vec2 inner{size.x - padding.Left - padding.Right, size.y - padding.Top - padding.Bottom};
    const int cross = 1 - axis;
    const glm::vec2 align = AlignmentFraction();

    // Along the row: preferred sizes, then the room left over.
    float preferred = 0.0f, weights = 0.0f;
    int count = 0;
    ForEachChild([&](RectTransform& child) {
        preferred += control[axis] ? PreferredSizeOf(child, axis) : child.Size()[axis];
        // Force-expand raises each weight to at least 1, so children that ask for nothing still
        // get a share.
        weights += expand[axis] ? std::max(FlexibleSizeOf(child, axis), 1.0f) : FlexibleSizeOf(child, axis);
        ++count;
    });
    if (count == 0) return;
    preferred += spacing * static_cast<float>(count - 1);
    const float spare = inner[axis] - preferred;
    // Room is shared out only when there is some and a child wants it; otherwise a positive rest
    // shifts the whole row by the alignment.
    const bool share = spare > 0.0f && weights > 0.0f;
    float position = axis == 0 ? padding.Left : padding.Top;
    if (!share && spare > 0.0f) position += spare * align[axis];

    ForEachChild([&](RectTransform& child) {
        const float own = control[axis] ? PreferredSizeOf(child, axis) : child.Size()[axis];
        const float weight = expand[axis] ? std::max(FlexibleSizeOf(child, axis), 1.0f) : FlexibleSizeOf(child, axis);
        // With 60 units spare and weights 1 and 2, the slots grow by 20 and 40.
        const float slot = own + (share ? spare * weight / weights : 0.0f);
        const float along = control[axis] ? slot : own;
        float across = child.Size()[cross];
        // Without force-expand the preferred size is capped, so a controlled child does not stick
        // out across the row.
        if (control[cross]) across = expand[cross] ? inner[cross] : std::min(PreferredSizeOf(child, cross), inner[cross]);
        const float acrossAt = (cross == 0 ? padding.Left : padding.Top) + (inner[cross] - across) * align[cross];
        // A child narrower than its slot sits in it by the alignment.
        const float alongAt = position + (slot - along) * align[axis];
        glm::vec2 childSize;
        childSize[axis] = along;
        childSize[cross] = across;
        if (axis == 0)
            SetChildRect(child, alongAt, acrossAt, childSize);
        else
            SetChildRect(child, acrossAt, alongAt, childSize);
        // Advances by the slot, not the child's own size, so a child smaller than its slot does
        // not pull the next one closer.
        position += slot + spacing;
    });
}

} // namespace Engine
