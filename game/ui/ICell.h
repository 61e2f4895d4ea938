#pragma once

#include "engine/core/Event.h"

namespace Quorvane::UI {

class Cell;

/// A store cell showing an item of type `TVisual` known by a name of type `TName`.
template <typename TName, typename TVisual>
class ICell {
public:
    virtual ~ICell() = default;

    /// A filled, selectable cell was tapped: the cell and the item it shows.
    Engine::Event<Cell&, const TVisual&> ChangeVisual;

    /// Shows `visual` (named `visualName`); a cell that already shows an item keeps it.
    virtual void SetVisual(const TName& visualName, const TVisual& visual) = 0;
    /// Shows or hides the selection frame.
    virtual void Highlight(bool isHighlighted) = 0;
    /// The cell's tap.
    virtual void ButtonOnClick() = 0;

protected:
    ICell() = default;
};

}  // namespace Quorvane::UI
