#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

/// Children in cells of one size, filled row by row from the top-left (level dots, store cells,
/// the results table). The number of columns is what fits the rect's width, or fixed.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 CellSize() const { return cellSize; }
    void SetCellSize(const glm::vec2& value) { cellSize = value; }
    glm::vec2 Spacing() const { return spacing; }
    void SetSpacing(const glm::vec2& value) { spacing = value; }
    Constraint GetConstraint() const { return constraint; }
    void SetConstraint(Constraint value) { constraint = value; }
    /// Columns (FixedColumnCount) or rows (FixedRowCount); at least 1.
    int ConstraintCount() const { return constraintCount; }
    void SetConstraintCount(int value) { constraintCount = value < 1 ? 1 : value; }

    /// The columns and rows that `count` children take in the group's current rect.
    glm::ivec2 GridSize(int count);
    float PreferredSize(int axis) override;
    void LayoutChildren() override;

private:
    int ChildCount();

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

} // namespace Engine
