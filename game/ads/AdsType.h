/*
 * Tells rewarded, interstitial and banner ads apart by fixed numbers.
 */
#pragma once

#include <cstdint>

namespace Quorvane::AdsSystems {

enum class AdsType : std::int32_t {
    Rewarded = 0,
    Interstitial = 1,
    Banner = 2,
};

}  // namespace Quorvane::AdsSystems
