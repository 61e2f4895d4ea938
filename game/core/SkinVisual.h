#pragma once

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/core/IVisualPurchase.h"
#include "game/core/SkinPack.h"
#include "game/core/Visual.h"

namespace Quorvane::UI {

/// The skins section's unlock logic: items are the skin templates of the tuning asset, owned and
/// selected by template name (`Player::OpenSkins`, `Player::Skin`). The ordinary pack is
/// `GameConfig::OrdinarySkins` at `openCarSkinPrice`, the special pack `ChristmasSkins` at
/// `openCarChristmasSkinPrice`.
class SkinVisual : public Visual, public IVisualPurchase<std::string, Engine::TemplatePtr> {
public:
    SkinVisual(const Configuration::GameConfig& config, Core::IMeta& meta, SwipeView& swipeView);

    void UpdateSection() override;
    void TryToPurchaseOrdinaryVisual() override;
    void TryToPurchaseSpecialVisual() override;

    void OpenOrdinaryVisual() override;
    void OpenSpecialVisual() override;
    /// Returns the name of the skin bought.
    std::string OpenRandomVisual(const std::vector<Engine::TemplatePtr>& availableVisuals,
                                 std::int32_t visualPrice) override;
    /// Pages of `GameConfig::CarSkinsPerPage` cells.
    void SelectSectionCell(int index, bool mute) override;
    void SetVisual(int index, const Engine::TemplatePtr& visual) override;

    /// The items of `pack`, in configuration order, whose names are not in `owned`.
    static std::vector<Engine::TemplatePtr> NotOwned(const std::vector<Engine::TemplatePtr>& pack,
                                                     const std::vector<std::string>& owned);

private:
    void OpenFromPack(const std::vector<Engine::TemplatePtr>& pack, std::int32_t price, Model::SkinPack skinPack);
    /// The skin of the tuning asset named `name`, or null.
    Engine::TemplatePtr FindSkin(const std::string& name) const;
};

}  // namespace Quorvane::UI
