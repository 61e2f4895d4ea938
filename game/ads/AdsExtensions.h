#pragma once

#include <string_view>

#include "game/ads/AdsPlacement.h"
#include "game/ads/AdsStatus.h"
#include "game/ads/AdsType.h"

namespace Quorvane::AdsSystems {

/// The texts that analytics reports carry for the ad enumerations.
class AdsExtensions {
public:
    AdsExtensions() = delete;

    /// Each throws std::out_of_range naming the parameter "code" and its value for a value
    /// outside its table.
    static std::string_view ToAdsParamString(AdsType code);
    static std::string_view ToAdsParamString(AdsStatus code);
    static std::string_view ToAdsParamString(AdsPlacement code);
};

/// The error of a value outside its enumeration's table: "Specified argument was out of the range
/// of valid values. (Parameter 'NAME') Actual value was VALUE."
[[noreturn]] void ThrowArgumentOutOfRange(std::string_view parameterName, long long value);

}  // namespace Quorvane::AdsSystems
