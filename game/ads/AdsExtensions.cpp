/*
 * Gives the ad enumerations their report texts. Each overload is a switch that returns a literal
 * for every declared enumerator, and a value that matches none drops out of the switch into a
 * shared function that throws.
 */
#include "game/ads/AdsExtensions.h"

#include <stdexcept>

#include <fmt/format.h>

namespace Quorvane::AdsSystems {

// Declared noreturn in the header, which is why the functions below can end with this call and no
// return statement.
void ThrowArgumentOutOfRange(std::string_view parameterName, long long value) {
    throw std::out_of_range(fmt::format(
        "Specified argument was out of the range of valid values. (Parameter '{}') Actual value was {}.", parameterName,
        value));
}

std::string_view AdsExtensions::ToAdsParamString(AdsType code) {
    switch (code) {
    case AdsType::Rewarded: return "rewarded";
    case AdsType::Interstitial: return "interstitial";
    case AdsType::Banner: return "banner";
    }
    // Reached only by a number cast to the enumeration, such as 7, which the message then shows as
    // the actual value.
    ThrowArgumentOutOfRange("code", static_cast<long long>(code));
}

std::string_view AdsExtensions::ToAdsParamString(AdsStatus code) {
    switch (code) {
    case AdsStatus::NotAvailable: return "not_available";
    // The text differs from the enumerator's name, so it can't be derived from it.
    case AdsStatus::Available: return "success";
    case AdsStatus::Started: return "start";
    case AdsStatus::FailedToStart: return "failed";
    case AdsStatus::Canceled: return "cancel";
    case AdsStatus::Clicked: return "click";
    case AdsStatus::Watched: return "watch";
    }
    ThrowArgumentOutOfRange("code", static_cast<long long>(code));
}

// Without a default label, compilers that check switches over enumerations can warn when a new
// placement has no text.
std::string_view AdsExtensions::ToAdsParamString(AdsPlacement code) {
    switch (code) {
    case AdsPlacement::Inactivity: return "after_player_inactivity";
    case AdsPlacement::AfterMatchInterstitial: return "after_match_complete";
    case AdsPlacement::AfterMatchRewardedVideo: return "after_math_get_money";
    case AdsPlacement::ShopRewardedVideo: return "shop_get_money";
    case AdsPlacement::GlovesRewardedVideo: return "get_gloves_booster";
    case AdsPlacement::RocketRewardedVideo: return "get_rockets_booster";
    case AdsPlacement::Banner: return "banner";
    }
    ThrowArgumentOutOfRange("code", static_cast<long long>(code));
}

}  // namespace Quorvane::AdsSystems
