#pragma once

#include <string_view>

namespace Quorvane::AnalyticsSystems {

/// The parameter names and texts of the ad-revenue event sent to the cloud analytics back-end.
struct CloudAnalyticsKeys {
    struct Parameters {
        static constexpr std::string_view AdUnitIdentifier = "adUnitIdentifier";
        static constexpr std::string_view Currency = "currency";
        static constexpr std::string_view NetworkName = "networkName";
        static constexpr std::string_view Value = "value";
        static constexpr std::string_view Location = "location";
    };
    struct Value {
        static constexpr std::string_view Currency = "USD";
    };
};

}  // namespace Quorvane::AnalyticsSystems
