/*
 * Links the skin cells to the player's car. OnEnable subscribes to each skin cell, a tap reaches
 * ShopCellChangeVisual, and that sets the skin by name and passes the cell's index to
 * SelectVisualCell. The cell list belongs to someone else and is held by pointer, so it must
 * outlive this controller.
 */
#include "game/ui/SwipeSkins.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/Player.h"
#include "game/ui/ShopSkinCell.h"

namespace Quorvane::UI {

SwipeSkins::SwipeSkins(Core::IMeta& meta, std::vector<Engine::Ref<Cell>>& cells, const Configuration::GameConfig&)
    : Swipe(meta), visualCells(&cells) {}

void SwipeSkins::OnEnable() {
    // Cleared first, so enabling twice does not make one tap run the handler twice.
    subscriptions.clear();
    for (const Engine::Ref<Cell>& cell : *visualCells)
        if (auto* skinCell = dynamic_cast<ShopSkinCell*>(cell.Get()))
            subscriptions.push_back(skinCell->ChangeVisual.SubscribeScoped(
                [this](Cell& tapped, const Engine::TemplatePtr& visual) { ShopCellChangeVisual(tapped, visual); }));
}

// The subscriptions are scoped, so destroying them is what ends the listening.
void SwipeSkins::OnDisable() { subscriptions.clear(); }

void SwipeSkins::ShopCellChangeVisual(Cell& cell, const Engine::TemplatePtr&) {
    // The cast is unchecked: it relies on callers passing a ShopSkinCell, as the subscriptions in
    // OnEnable do.
    meta.Game().SetPlayerSkin(static_cast<ShopSkinCell&>(cell).SkinName());
    const auto found = std::find_if(visualCells->begin(), visualCells->end(),
                                    [&](const Engine::Ref<Cell>& c) { return c.Get() == &cell; });
    // For a cell that is not in the list the index equals the list's size, and CellAt throws after
    // the skin has already been set.
    SelectVisualCell(static_cast<int>(found - visualCells->begin()), false);
}

void SwipeSkins::SetVisual(int i, const Engine::TemplatePtr& visual) {
    const auto& owned = meta.Player().OpenSkins;
    // The index must be valid in both lists, the cells and the owned skins; either lookup throws
    // std::out_of_range otherwise.
    CellAt(i).SetVisual(owned.at(static_cast<std::size_t>(i)), visual);
}

void SwipeSkins::SelectVisualCell(int cellIndex, bool) {
    // Looked up before the loop, so a bad index throws while the present highlight is still
    // untouched.
    ShopSkinCell& selected = CellAt(cellIndex);
    for (int i = 0; i < static_cast<int>(visualCells->size()); ++i) CellAt(i).Highlight(false);
    selected.Highlight(true);
}

ShopSkinCell& SwipeSkins::CellAt(int i) const {
    if (i < 0 || i >= static_cast<int>(visualCells->size()))
        throw std::out_of_range("skin cell " + std::to_string(i) + " of " + std::to_string(visualCells->size()));
    auto* cell = dynamic_cast<ShopSkinCell*>((*visualCells)[static_cast<std::size_t>(i)].Get());
    if (!cell) throw std::out_of_range("skin cell " + std::to_string(i) + " is no skin cell");
    return *cell;
}

}  // namespace Quorvane::UI
