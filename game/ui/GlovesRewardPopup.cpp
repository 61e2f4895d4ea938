/*
 * Asks the session whether the gloves cost a video, and has it grant them.
 */
#include "game/ui/GlovesRewardPopup.h"

#include "game/core/IMeta.h"

namespace Quorvane::UI {

bool GlovesRewardPopup::IsShowAd() const { return meta != nullptr && meta->ShowAdForGloves(); }

void GlovesRewardPopup::GetRewarded() { meta->GivePlayerGlovesBooster(gamePlace); }

}  // namespace Quorvane::UI
