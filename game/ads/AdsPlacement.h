#pragma once

#include <cstdint>

namespace Quorvane::AdsSystems {

/// Where in the game a full-screen ad is shown from.
enum class AdsPlacement : std::int32_t {
    /// The inactivity timer's interstitial.
    Inactivity = 0,
    AfterMatchInterstitial = 1,
    /// The final screen's coin video.
    AfterMatchRewardedVideo = 2,
    /// The store's coin video.
    ShopRewardedVideo = 3,
    GlovesRewardedVideo = 4,
    RocketRewardedVideo = 5,
    /// Never passed to a show operation.
    Banner = 6,
};

}  // namespace Quorvane::AdsSystems
