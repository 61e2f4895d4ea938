#pragma once

#include "game/ui/BaseRewardedPopup.h"

namespace Quorvane::UI {

/// The rocket offer: before a match (the session) and from the menu's rocket button. A profile's
/// first rocket is free; later ones cost a rewarded video.
class RocketRewardPopup final : public BaseRewardedPopup {
public:
    bool IsShowAd() const override;
    AdsSystems::AdsPlacement AdsPlacement() const override { return AdsSystems::AdsPlacement::RocketRewardedVideo; }
    void GetRewarded() override;
};

}  // namespace Quorvane::UI
