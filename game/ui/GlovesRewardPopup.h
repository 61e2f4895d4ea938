#pragma once

#include "game/ui/BaseRewardedPopup.h"

namespace Quorvane::UI {

/// The gloves offer: before a match (the session) and from the menu's gloves button. A profile's
/// first gloves are free; later ones cost a rewarded video.
class GlovesRewardPopup final : public BaseRewardedPopup {
public:
    bool IsShowAd() const override;
    AdsSystems::AdsPlacement AdsPlacement() const override { return AdsSystems::AdsPlacement::GlovesRewardedVideo; }
    void GetRewarded() override;
};

}  // namespace Quorvane::UI
