#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::AnalyticsSystems {

/// Why the rating popup was shown.
enum class RateUsShowReason : std::int32_t {
    WinGameAfterSomeTime = 0,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(RateUsShowReason value) {
    switch (value) {
    case RateUsShowReason::WinGameAfterSomeTime: return "WinGameAfterSomeTime";
    }
    return "";
}

}  // namespace Quorvane::AnalyticsSystems
