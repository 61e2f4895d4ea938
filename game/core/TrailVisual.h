#pragma once

#include <string>
#include <vector>

#include "game/core/IVisualPurchase.h"
#include "game/core/TrailPack.h"
#include "game/core/Visual.h"

namespace Quorvane::Configuration {
class TrailConfig;
}

namespace Quorvane::UI {

/// The trails section's unlock logic: items are the trails of the tuning asset, owned and
/// selected by the name of each trail's template (`Player::OpenTrails`, `Player::Trail`). The
/// ordinary pack is `GameConfig::Trails` at `openCarTrailPrice`, the special pack
/// `ChristmasTrails` at `openCarChristmasTrailPrice`.
///
/// Items are entries of `GameConfig::AllTrails` (the list the match controller equips from), so a
/// pack's entries are taken there by name.
class TrailVisual : public Visual,
                    public IVisualPurchase<const Configuration::TrailConfig*, const Configuration::TrailConfig*> {
public:
    using Item = const Configuration::TrailConfig*;

    TrailVisual(const Configuration::GameConfig& config, Core::IMeta& meta, SwipeView& swipeView);

    void UpdateSection() override;
    void TryToPurchaseOrdinaryVisual() override;
    void TryToPurchaseSpecialVisual() override;

    void OpenOrdinaryVisual() override;
    void OpenSpecialVisual() override;
    /// Returns the trail bought.
    Item OpenRandomVisual(const std::vector<Item>& availableVisuals, std::int32_t visualPrice) override;
    /// Pages of `GameConfig::TrailsPerPage` cells.
    void SelectSectionCell(int index, bool mute) override;
    void SetVisual(int index, const Item& visual) override;

    /// The entries of `allTrails` named like an entry of `pack`, in the pack's order, whose names
    /// are not in `owned`.
    static std::vector<Item> NotOwned(const std::vector<Configuration::TrailConfig>& pack,
                                      const std::vector<Configuration::TrailConfig>& allTrails,
                                      const std::vector<std::string>& owned);
    /// The name a trail is stored under: its template's name ("" without one).
    static std::string NameOf(const Configuration::TrailConfig& trail);

private:
    void OpenFromPack(const std::vector<Configuration::TrailConfig>& pack, std::int32_t price,
                      Model::TrailPack trailPack);
    /// The entry of `AllTrails` named `name`, or null.
    Item FindTrail(const std::string& name) const;
};

}  // namespace Quorvane::UI
