#pragma once

namespace Quorvane::Content {

/// Registers the pictures of the session's screens with Engine::SpriteLibrary, each painted the
/// first time it is looked up:
///   "CoinIcon", "GlovesIcon", "RocketIcon", "VideoIcon"       (counter, offers, videos)
///   "SettingsIcon", "StoreIcon", "MissionsIcon"              (white glyphs for round buttons)
///   "HandIcon", "TapRing", "SwipeArrows"                     (the tutorial's finger)
///   "NoInternetIcon", "LoadingIcon"                          (the no-connection popup)
///   "CrownIcon"                                              (the winner's row)
///   "UiRounded", "UiCircle", "UiPill", "UiShadow",
///   "UiRoundShadow"                                          (shapes that buttons and panels are
///                                                             sliced or tinted from)
/// Safe to call again.
void RegisterScreenSprites();

/// Texels of the corner of "UiRounded" and of "UiShadow" (their nine-slice border).
inline constexpr float UiRoundedBorder = 30.0f;
inline constexpr float UiShadowBorder = 40.0f;
/// "UiPill" is a full half-circle at each end: border = half its height, in texels.
inline constexpr float UiPillBorder = 48.0f;

}  // namespace Quorvane::Content
