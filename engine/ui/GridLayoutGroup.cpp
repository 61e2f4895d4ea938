/*
 * Places children in equal cells, row by row. Both the preferred size and the placing start from
 * the same child count and the same column calculation, so the size asked for matches the grid
 * that is laid out. The grid is worked out again on each call from the current rect, so nothing
 * has to be kept up to date between calls.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

int GridLayoutGroup::ChildCount() {
    int count = 0;
    for (Transform* t : GetTransform().Children())
        if (auto* child = t->GetGameObject().GetComponent<RectTransform>(); child && !IgnoresLayout(*child)) ++count;
    return count;
}

glm::ivec2 GridLayoutGroup::GridSize(int count) {
    if (count <= 0) return {0, 0};
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounded up so that no child is left over: 7 children in 3 rows give (7 + 2) / 3 = 3
        // columns.
        columns = (count + constraintCount - 1) / constraintCount;
    } else if (auto* own = GetComponent<RectTransform>()) {
        const float width = own->Size().x - padding.Left - padding.Right;
        // A row has one gap fewer than cells, so one spacing is added before dividing: width 320,
        // cells of 100 and spacing 10 give 330 / 110 = 3. The small extra keeps rounding from
        // losing a column that fits exactly.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    }
    columns = std::clamp(columns, 1, count);
    return {columns, (count + columns - 1) / columns};
}

float GridLayoutGroup::PreferredSize(int axis) {
    const glm::ivec2 grid = GridSize(ChildCount());
    if (axis == 0)
        return padding.Left + padding.Right + static_cast<float>(grid.x) * cellSize.x + static_cast<float>(std::max(grid.x - 1, 0)) * spacing.x;
    return padding.Top + padding.Bottom + static_cast<float>(grid.y) * cellSize.y + static_cast<float>(std::max(grid.y - 1, 0)) * spacing.y;
}

void GridLayoutGroup::LayoutChildren() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const int count = ChildCount();
    const glm::ivec2 grid = GridSize(count);
    // An empty grid has zero columns, which the placing below would divide by.
    if (count == 0) return;
    const glm::vec2 size = own->Size();
    const glm::vec2 inner{size.x - padding.Left - padding.Right, size.y - padding.Top - padding.Bottom};
    const glm::vec2 used{static_cast<float>(grid.x) * cellSize.x + static_cast<float>(grid.x - 1) * spacing.x,
                         static_cast<float>(grid.y) * cellSize.y + static_cast<float>(grid.y - 1) * spacing.y};
    const glm::vec2 align = AlignmentFraction();
    const float left = padding.Left + (inner.x - used.x) * align.x;
    const float top = padding.Top + (inner.y - used.y) * align.y;
    int index = 0;
    for (Transform* t : GetTransform().Children()) {
        auto* child = t->GetGameObject().GetComponent<RectTransform>();
        if (!child || IgnoresLayout(*child)) continue;
        const int column = index % grid.x, row = index / grid.x;
        SetChildRect(*child, left + static_cast<float>(column) * (cellSize.x + spacing.x),
                     top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
        // Only placed children advance the index, so skipped ones leave no hole.
        ++index;
    }
}

} // namespace Engine
