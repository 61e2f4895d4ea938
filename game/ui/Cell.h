#pragma once

#include "engine/core/Component.h"

namespace Quorvane::UI {

/// One cell of a store section's grid: the common type of `ShopSkinCell` and `ShopTrailCell`,
/// so that a section keeps its cells in one list.
class Cell : public Engine::Component {
protected:
    Cell() = default;
};

}  // namespace Quorvane::UI
