/*
 * Asks the session whether the rocket costs an ad, and has it grant the booster for `gamePlace`.
 */
#include "game/ui/RocketRewardPopup.h"

#include "game/core/IMeta.h"

namespace Quorvane::UI {

bool RocketRewardPopup::IsShowAd() const { return meta != nullptr && meta->ShowAdForRocket(); }

void RocketRewardPopup::GetRewarded() { meta->GivePlayerRocketBooster(gamePlace); }

}  // namespace Quorvane::UI
