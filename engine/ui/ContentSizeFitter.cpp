/*
 * Replaces the rect's size on the fitted axes with its content's minimum or preferred size, and
 * leaves unconstrained axes as they are.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::LayoutSelf() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    glm::vec2 size = rect->Size();
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (fit[axis] == FitMode::Unconstrained) continue;
        // Horizontal first: a text's preferred height depends on its width.
        if (axis == 1 && changed) rect->SetSize(size);
        size[axis] = fit[axis] == FitMode::MinSize ? LayoutGroup::MinSizeOf(*rect, axis) : LayoutGroup::PreferredSizeOf(*rect, axis);
        changed = true;
    }
    // Writes the height, or a width that no vertical fit has written yet.
    if (changed) rect->SetSize(size);
}

} // namespace Engine
