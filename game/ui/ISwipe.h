#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace Quorvane::UI {

class Cell;

/// The cell controller of a store section over its item type `TVisual`.
template <typename TVisual>
class ISwipe {
public:
    virtual ~ISwipe() = default;

    /// Every cell of the section in reading order: the section view's own list.
    virtual std::vector<Engine::Ref<Cell>>& VisualCells() = 0;
    virtual void SetVisualCells(std::vector<Engine::Ref<Cell>>& value) = 0;
    /// A filled cell was tapped: equip its item and highlight it.
    virtual void ShopCellChangeVisual(Cell& cell, const TVisual& visual) = 0;
    /// Shows `visual` in cell `i`. Throws std::out_of_range for a cell the section lacks.
    virtual void SetVisual(int i, const TVisual& visual) = 0;

protected:
    ISwipe() = default;
};

}  // namespace Quorvane::UI
