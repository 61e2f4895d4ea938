#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/ISwipe.h"
#include "game/ui/Swipe.h"

namespace Quorvane::Configuration {
class GameConfig;
class TrailConfig;
}  // namespace Quorvane::Configuration

namespace Quorvane::UI {

class ShopTrailCell;

/// The trails section's cell controller: cell i shows the i-th owned trail; tapping a filled cell
/// puts its trail on the player's car (the car drives its preview circle) and highlights the cell.
/// Every cell must be a `ShopTrailCell`. Items are entries of `GameConfig::AllTrails`.
class SwipeTrails : public Swipe, public ISwipe<const Configuration::TrailConfig*> {
public:
    /// `cells` is the section view's list (kept by reference, never copied); the configuration is
    /// not kept.
    SwipeTrails(Core::IMeta& meta, std::vector<Engine::Ref<Cell>>& cells, const Configuration::GameConfig& config);

    void OnEnable() override;
    void OnDisable() override;
    void SelectVisualCell(int cellIndex, bool mute) override;

    std::vector<Engine::Ref<Cell>>& VisualCells() override { return *visualCells; }
    void SetVisualCells(std::vector<Engine::Ref<Cell>>& value) override { visualCells = &value; }
    /// `Game::SetPlayerTrail` with the cell's trail, then highlights the cell.
    void ShopCellChangeVisual(Cell& cell, const Configuration::TrailConfig* const& visual) override;
    void SetVisual(int i, const Configuration::TrailConfig* const& visual) override;

private:
    ShopTrailCell& CellAt(int i) const;

    std::vector<Engine::Ref<Cell>>* visualCells;
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Quorvane::UI
