/*
 * Answers how much room a child wants along one axis and writes the child's rect once its place is
 * chosen. The size queries read the child's cached parts, and the preferred size is never less
 * than the minimum. A nested group is asked through its own PreferredSize, so one query can run
 * down through several levels of groups.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool LayoutGroup::IgnoresLayout(const RectTransform& child) {
    const LayoutElement* e = child.Parts().Element;
    return !child.GetGameObject().ActiveSelf() || (e && e->Enabled() && e->IgnoreLayout());
}

float LayoutGroup::MinSizeOf(RectTransform& child, int axis) {
    if (const auto* e = child.Parts().Element; e && e->Enabled()) {
        const float v = axis == 0 ? e->MinWidth() : e->MinHeight();
        // A negative value counts as not set, and the minimum is then 0.
        if (v >= 0.0f) return v;
    }
    return 0.0f;
}

float LayoutGroup::PreferredSizeOf(RectTransform& child, int axis) {
    const RectTransform::UiParts& parts = child.Parts();
    if (const auto* e = parts.Element; e && e->Enabled()) {
        const float v = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
        if (v >= 0.0f) return std::max(v, MinSizeOf(child, axis));
    }
    float size = -1.0f;
    if (auto* group = parts.Layout; group && group->Enabled()) {
        size = group->PreferredSize(axis);
    } else if (auto* text = parts.Text; text && text->Enabled()) {
        size = axis == 0 ? text->PreferredWidth() : text->PreferredHeight();
    } else if (auto* image = parts.Image; image && image->Enabled() && image->Sprite()) {
        size = image->NativeSize()[axis];
    }
    // Still negative when no enabled source was found or the source gave a negative size.
    if (size < 0.0f) size = child.Size()[axis];
    return std::max(size, MinSizeOf(child, axis));
}

float LayoutGroup::FlexibleSizeOf(RectTransform& child, int axis) {
    if (const auto* e = child.Parts().Element; e && e->Enabled()) {
        const float v = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight();
        if (v >= 0.0f) return v;
    }
    return 0.0f;
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
    // Relies on the alignment values running row by row, three to a row: value 5 is row 1, column
    // 2, which gives the fractions (1, 0.5).
    const int row = static_cast<int>(childAlignment) / 3, column = static_cast<int>(childAlignment) % 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

void LayoutGroup::SetChildRect(RectTransform& child, float x, float y, const glm::vec2& size) const {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.Pivot();
    // Callers measure y downwards, while anchored positions run up from the top-left anchor, hence
    // the minus. With x 10, y 20, size 100 by 40 and a centred pivot this gives (60, -40).
    child.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

} // namespace Engine
