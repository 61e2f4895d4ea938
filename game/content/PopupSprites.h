#pragma once

namespace Quorvane::Content {

/// The pictures of the popups, painted in code and registered in the SpriteLibrary (once; a
/// second call does nothing): "StarGold", "StarEmpty", "TickIcon", "ClockIcon", "ShieldIcon",
/// "LinkIcon", "NoAdsIcon", "GiftIcon" and "PopupRays" (the soft rays behind a reward).
void RegisterPopupSprites();

}  // namespace Quorvane::Content
