/*
 * Sells random trails from two packs and shows the owned ones in the store grid. A purchase runs
 * from the buy button through OpenFromPack to OpenRandomVisual, which changes the profile, the
 * grid and the equipped trail, and the unlock is reported afterwards. Trails are handled as
 * pointers into the configuration's full list, while the profile stores their names; NameOf and
 * FindTrail convert between the two. Owned list index and cell index are the same number.
 */
#include "game/core/TrailVisual.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/analytics/Analytics.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/TrailConfig.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/UnlockType.h"
#include "game/ui/SwipeTrails.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::UI {

TrailVisual::TrailVisual(const Configuration::GameConfig& config, Core::IMeta& meta, SwipeView& swipeView)
    : Visual(config, meta, swipeView) {}

void TrailVisual::TryToPurchaseOrdinaryVisual() { OpenOrdinaryVisual(); }

void TrailVisual::TryToPurchaseSpecialVisual() { OpenSpecialVisual(); }

void TrailVisual::OpenOrdinaryVisual() {
    OpenFromPack(config.Trails(), config.OpenCarTrailPrice(), Model::TrailPack::Standart);
}

void TrailVisual::OpenSpecialVisual() {
    OpenFromPack(config.ChristmasTrails(), config.OpenCarChristmasTrailPrice(), Model::TrailPack::Special);
}

std::string TrailVisual::NameOf(const Configuration::TrailConfig& trail) {
    return trail.Trail() ? trail.Trail()->Name() : std::string();
}

// The result points into `allTrails`, so that vector must outlive it and must not be resized
// meanwhile. With pack B, C, D, owned C and full list A, B, C, only B comes back: C is owned and D
// has no counterpart in the full list.
std::vector<TrailVisual::Item> TrailVisual::NotOwned(const std::vector<Configuration::TrailConfig>& pack,
                                                     const std::vector<Configuration::TrailConfig>& allTrails,
                                                     const std::vector<std::string>& owned) {
    std::vector<Item> available;
    for (const Configuration::TrailConfig& entry : pack) {
        const std::string name = NameOf(entry);
        if (std::find(owned.begin(), owned.end(), name) != owned.end()) continue;
        const auto same = std::find_if(allTrails.begin(), allTrails.end(),
                                       [&](const Configuration::TrailConfig& t) { return NameOf(t) == name; });
        // Takes the address of the full list's element, not of the pack's entry, so that it is the
        // same object FindTrail returns for that name.
        if (same != allTrails.end()) available.push_back(&*same);
    }
    return available;
}

void TrailVisual::OpenFromPack(const std::vector<Configuration::TrailConfig>& pack, std::int32_t price,
                               Model::TrailPack trailPack) {
    if (auto* sound = Core::SoundManager::Instance()) sound->PurchaseCar();
    const Item bought = OpenRandomVisual(NotOwned(pack, config.AllTrails(), meta.Player().OpenTrails), price);
    // `bought` needs no null check: OpenRandomVisual has already read its name, and an empty
    // selection throws there.
    AnalyticsSystems::Analytics::ReportTrailUnlock(Model::UnlockType::Shop, NameOf(*bought), trailPack);
}

TrailVisual::Item TrailVisual::OpenRandomVisual(const std::vector<Item>& availableVisuals, std::int32_t visualPrice) {
    Model::Player& player = meta.Player();
    // An empty list throws std::out_of_range here, while the owned list and the balance are still
    // unchanged.
    const Item bought = availableVisuals.at(
        static_cast<std::size_t>(random.Index(static_cast<int>(availableVisuals.size()))));
    const std::string name = NameOf(*bought);
    // Must come before the loop, or the new trail would get no cell and no selection.
    player.OpenTrails.push_back(name);

    // The grid follows the owned list; the new cell is selected without the page sound.
    for (std::size_t i = 0; i < player.OpenTrails.size(); ++i) {
        const Item trail = FindTrail(player.OpenTrails[i]);
        // An unresolved name is skipped without closing the gap, so later trails keep the cell
        // that matches their place in the owned list.
        if (!trail) continue;
        SetVisual(static_cast<int>(i), trail);
        if (player.OpenTrails[i] == name) SelectSectionCell(static_cast<int>(i), true);
    }

    // Equips with the configuration entry itself, where skins are equipped by name.
    meta.Game().SetPlayerTrail(*bought);
    player.SetSoftMoney(player.SoftMoney() - visualPrice);
    // Comes after both the ownership and the balance have changed, so that one save covers the
    // two.
    player.Save();
    return bought;
}

void TrailVisual::UpdateSection() {
    const Model::Player& player = meta.Player();
    // A new profile has no trail selected (an empty name): the match then runs the default trail,
    // which is the first owned.
    if (player.Trail.empty()) SelectSectionCell(0, false);
    for (std::size_t i = 0; i < player.OpenTrails.size(); ++i) {
        const Item trail = FindTrail(player.OpenTrails[i]);
        if (!trail) continue;
        SetVisual(static_cast<int>(i), trail);
        // Selected only after its cell has been filled by the call above; cells that follow are
        // filled later in the loop.
        if (player.OpenTrails[i] == player.Trail) SelectSectionCell(static_cast<int>(i), false);
    }
}

void TrailVisual::SelectSectionCell(int index, bool mute) {
    swipeView.SetVisualCell(index, config.TrailsPerPage(), mute);
}

void TrailVisual::SetVisual(int index, const Item& visual) {
    // Null when the view has no grid or a grid of another kind. Returning after the log entry lets
    // a purchase in progress still equip, charge and save.
    auto* swipe = dynamic_cast<SwipeTrails*>(swipeView.Swipe());
    if (!swipe) {
        Engine::Log::Error("The trails section's grid has no trail cells to show {} in", visual ? NameOf(*visual) : "");
        return;
    }
    swipe->SetVisual(index, visual);
}

TrailVisual::Item TrailVisual::FindTrail(const std::string& name) const {
    // Bound by reference because the address of the element is returned; a copy would leave the
    // caller a dangling pointer. The first match wins.
    for (const Configuration::TrailConfig& trail : config.AllTrails())
        if (NameOf(trail) == name) return &trail;
    return nullptr;
}

}  // namespace Quorvane::UI
