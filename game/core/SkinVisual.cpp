/*
 * Sells random car skins from two packs and mirrors the profile's owned skins in the store grid.
 * Both buy buttons end in OpenFromPack, which filters the pack with NotOwned, lets
 * OpenRandomVisual draw, record, equip and charge, and then counts the mission step and reports
 * the unlock under the returned name. The profile holds names only, so FindSkin turns them back
 * into templates for display. A skin's index in the owned list is also its cell index, which ties
 * the grid to the order of that list.
 */
#include "game/core/SkinVisual.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/analytics/Analytics.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/SkinType.h"
#include "game/core/SoundManager.h"
#include "game/core/UnlockType.h"
#include "game/ui/SwipeSkins.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::UI {

SkinVisual::SkinVisual(const Configuration::GameConfig& config, Core::IMeta& meta, SwipeView& swipeView)
    : Visual(config, meta, swipeView) {}

void SkinVisual::TryToPurchaseOrdinaryVisual() { OpenOrdinaryVisual(); }

void SkinVisual::TryToPurchaseSpecialVisual() { OpenSpecialVisual(); }

void SkinVisual::OpenOrdinaryVisual() {
    OpenFromPack(config.OrdinarySkins(), config.OpenCarSkinPrice(), Model::SkinPack::Starter);
}

void SkinVisual::OpenSpecialVisual() {
    OpenFromPack(config.ChristmasSkins(), config.OpenCarChristmasSkinPrice(), Model::SkinPack::Christmas);
}

// Null entries are dropped. A pack of A, B, C with B owned gives A, C; a skin listed twice in the
// pack stays twice and is drawn twice as often.
std::vector<Engine::TemplatePtr> SkinVisual::NotOwned(const std::vector<Engine::TemplatePtr>& pack,
                                                      const std::vector<std::string>& owned) {
    std::vector<Engine::TemplatePtr> available;
    for (const Engine::TemplatePtr& skin : pack)
        if (skin && std::find(owned.begin(), owned.end(), skin->Name()) == owned.end()) available.push_back(skin);
    return available;
}

void SkinVisual::OpenFromPack(const std::vector<Engine::TemplatePtr>& pack, std::int32_t price,
                              Model::SkinPack skinPack) {
    // Without a sound manager the purchase goes on silently.
    if (auto* sound = Core::SoundManager::Instance()) sound->PurchaseCar();
    const std::string name = OpenRandomVisual(NotOwned(pack, meta.Player().OpenSkins), price);
    meta.MissionController().IncrementMissionProgress(Model::MissionType::BuyCars);
    AnalyticsSystems::Analytics::ReportSkinUnlock(Model::UnlockType::Shop, Model::SkinType::Car, name, skinPack);
}

std::string SkinVisual::OpenRandomVisual(const std::vector<Engine::TemplatePtr>& availableVisuals,
                                         std::int32_t visualPrice) {
    Model::Player& player = meta.Player();
    // The checked access throws std::out_of_range for an empty list, before the profile or the
    // balance has been touched.
    const Engine::TemplatePtr bought = availableVisuals.at(
        static_cast<std::size_t>(random.Index(static_cast<int>(availableVisuals.size()))));
    const std::string name = bought->Name();
    // Recorded before the loop below, which walks the owned list and so gives the new skin its
    // cell too.
    player.OpenSkins.push_back(name);

    // The grid follows the owned list; the new cell is selected without the page sound.
    for (std::size_t i = 0; i < player.OpenSkins.size(); ++i) {
        const Engine::TemplatePtr skin = FindSkin(player.OpenSkins[i]);
        // A stored name that the configuration no longer resolves leaves its cell unfilled but
        // keeps its index: owned A, X, B with X unknown fills cells 0 and 2.
        if (!skin) continue;
        SetVisual(static_cast<int>(i), skin);
        if (player.OpenSkins[i] == name) SelectSectionCell(static_cast<int>(i), true);
    }

    meta.Game().SetPlayerSkin(name);
    player.SetSoftMoney(player.SoftMoney() - visualPrice);
    // Saved last, so that this save holds the new ownership and the reduced balance together.
    player.Save();
    return name;
}

void SkinVisual::UpdateSection() {
    const Model::Player& player = meta.Player();
    // The profile keeps "no selection" as an empty name.
    if (player.Skin.empty()) SelectSectionCell(0, false);
    for (std::size_t i = 0; i < player.OpenSkins.size(); ++i) {
        const Engine::TemplatePtr skin = FindSkin(player.OpenSkins[i]);
        if (!skin) continue;
        SetVisual(static_cast<int>(i), skin);
        if (player.OpenSkins[i] == player.Skin) SelectSectionCell(static_cast<int>(i), false);
    }
}

void SkinVisual::SelectSectionCell(int index, bool mute) {
    swipeView.SetVisualCell(index, config.CarSkinsPerPage(), mute);
}

void SkinVisual::SetVisual(int index, const Engine::TemplatePtr& visual) {
    // The cast gives null both for a missing grid and for one of another type. That is logged, not
    // thrown, because OpenRandomVisual comes through here before it charges and saves.
    auto* swipe = dynamic_cast<SwipeSkins*>(swipeView.Swipe());
    if (!swipe) {
        Engine::Log::Error("The skins section's grid has no skin cells to show {} in", visual ? visual->Name() : "");
        return;
    }
    swipe->SetVisual(index, visual);
}

Engine::TemplatePtr SkinVisual::FindSkin(const std::string& name) const {
    for (const Engine::TemplatePtr& skin : config.Skins())
        if (skin && skin->Name() == name) return skin;
    return nullptr;
}

}  // namespace Quorvane::UI
