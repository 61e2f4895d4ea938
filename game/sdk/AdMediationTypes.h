#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvane::Sdk {

/// Whether the consent dialog applies to this user, as the ad mediation SDK learns it.
enum class ConsentDialogState : std::int32_t {
    Unknown = 0,
    Applies = 1,
    DoesNotApply = 2,
};

constexpr std::string_view ToString(ConsentDialogState state) {
    switch (state) {
    case ConsentDialogState::Unknown: return "Unknown";
    case ConsentDialogState::Applies: return "Applies";
    case ConsentDialogState::DoesNotApply: return "DoesNotApply";
    }
    return "";
}

/// The kinds of ad the mediation SDK serves.
enum class AdFormat : std::int32_t { Rewarded = 0, Interstitial = 1, Banner = 2 };

enum class BannerPosition : std::int32_t { BottomCenter = 0, TopCenter = 1 };

/// What the SDK knows about the user once it has started.
struct AdMediationConfiguration {
    Sdk::ConsentDialogState ConsentDialogState = Sdk::ConsentDialogState::Unknown;
    /// Two upper-case letters, or empty when the country is not known.
    std::string CountryCode;
};

/// One served ad.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    std::string CreativeIdentifier;
    /// US dollars earned by this impression; negative when not known.
    double Revenue = -1.0;
};

struct AdErrorInfo {
    std::int32_t Code = 0;
    std::string Message;
};

struct AdReward {
    std::string Label;
    std::int32_t Amount = 0;
};

}  // namespace Quorvane::Sdk
