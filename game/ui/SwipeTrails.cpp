/*
 * Links the trail cells to the player's car. While enabled, each trail cell's tap arrives at
 * ShopCellChangeVisual, which hands the trail's configuration to the game and then highlights the
 * cell. The cells and the configurations are held elsewhere and reached through pointers.
 */
#include "game/ui/SwipeTrails.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/configuration/TrailConfig.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/TrailVisual.h"
#include "game/ui/ShopTrailCell.h"

namespace Quorvane::UI {

SwipeTrails::SwipeTrails(Core::IMeta& meta, std::vector<Engine::Ref<Cell>>& cells, const Configuration::GameConfig&)
    : Swipe(meta), visualCells(&cells) {}

void SwipeTrails::OnEnable() {
    // Dropping the old subscriptions first keeps a repeated OnEnable from handling each tap twice.
    subscriptions.clear();
    for (const Engine::Ref<Cell>& cell : *visualCells)
        if (auto* trailCell = dynamic_cast<ShopTrailCell*>(cell.Get()))
            subscriptions.push_back(trailCell->ChangeVisual.SubscribeScoped(
                [this](Cell& tapped, const Configuration::TrailConfig* const& visual) {
                    ShopCellChangeVisual(tapped, visual);
                }));
}

void SwipeTrails::OnDisable() { subscriptions.clear(); }

void SwipeTrails::ShopCellChangeVisual(Cell& cell, const Configuration::TrailConfig* const& visual) {
    // A null configuration leaves the player's trail as it is, but the tapped cell is still
    // highlighted below.
    if (visual) meta.Game().SetPlayerTrail(*visual);
    const auto found = std::find_if(visualCells->begin(), visualCells->end(),
                                    [&](const Engine::Ref<Cell>& c) { return c.Get() == &cell; });
    // An unlisted cell yields an index one past the end, which CellAt rejects with an exception.
    SelectVisualCell(static_cast<int>(found - visualCells->begin()), false);
}

void SwipeTrails::SetVisual(int i, const Configuration::TrailConfig* const& visual) {
    // The name comes from the configuration itself, not from the player's owned list as with
    // skins; a null one gives the cell an empty name.
    CellAt(i).SetVisual(visual ? TrailVisual::NameOf(*visual) : std::string(), visual);
}

void SwipeTrails::SelectVisualCell(int cellIndex, bool) {
    // Validated first, so an index out of range cannot leave the section with no highlight.
    ShopTrailCell& selected = CellAt(cellIndex);
    for (int i = 0; i < static_cast<int>(visualCells->size()); ++i) CellAt(i).Highlight(false);
    selected.Highlight(true);
}

// Reports a bad index and a cell of the wrong kind, or an empty reference, with the same exception
// type, so callers have one case to handle.
ShopTrailCell& SwipeTrails::CellAt(int i) const {
    if (i < 0 || i >= static_cast<int>(visualCells->size()))
        throw std::out_of_range("trail cell " + std::to_string(i) + " of " + std::to_string(visualCells->size()));
    auto* cell = dynamic_cast<ShopTrailCell*>((*visualCells)[static_cast<std::size_t>(i)].Get());
    if (!cell) throw std::out_of_range("trail cell " + std::to_string(i) + " is no trail cell");
    return *cell;
}

}  // namespace Quorvane::UI
