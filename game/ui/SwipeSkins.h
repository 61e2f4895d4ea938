#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ui/ISwipe.h"
#include "game/ui/Swipe.h"

namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::UI {

class ShopSkinCell;

/// The skins section's cell controller: cell i shows the i-th owned skin; tapping a filled cell
/// puts its skin on the player's car and highlights the cell. Every cell must be a `ShopSkinCell`.
class SwipeSkins : public Swipe, public ISwipe<Engine::TemplatePtr> {
public:
    /// `cells` is the section view's list (kept by reference, never copied); the configuration is
    /// not kept.
    SwipeSkins(Core::IMeta& meta, std::vector<Engine::Ref<Cell>>& cells, const Configuration::GameConfig& config);

    void OnEnable() override;
    void OnDisable() override;
    void SelectVisualCell(int cellIndex, bool mute) override;

    std::vector<Engine::Ref<Cell>>& VisualCells() override { return *visualCells; }
    void SetVisualCells(std::vector<Engine::Ref<Cell>>& value) override { visualCells = &value; }
    /// `Game::SetPlayerSkin` with the cell's skin name, then highlights the cell.
    void ShopCellChangeVisual(Cell& cell, const Engine::TemplatePtr& visual) override;
    /// Cell i shows `visual` under the name of the i-th owned skin (`Player::OpenSkins`).
    void SetVisual(int i, const Engine::TemplatePtr& visual) override;

private:
    ShopSkinCell& CellAt(int i) const;

    std::vector<Engine::Ref<Cell>>* visualCells;
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Quorvane::UI
