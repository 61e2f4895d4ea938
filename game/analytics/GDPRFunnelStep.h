#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::AnalyticsSystems {

/// The steps of the consent popup, for the consent funnel.
enum class GDPRFunnelStep : std::int32_t {
    GDPRPopupShow = 0,
    GDPRPopupPolicyClick = 1,
    GDPRPopupClose = 2,
    GDPRPopupCloseAfterPolicy = 3,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(GDPRFunnelStep value) {
    switch (value) {
    case GDPRFunnelStep::GDPRPopupShow: return "GDPRPopupShow";
    case GDPRFunnelStep::GDPRPopupPolicyClick: return "GDPRPopupPolicyClick";
    case GDPRFunnelStep::GDPRPopupClose: return "GDPRPopupClose";
    case GDPRFunnelStep::GDPRPopupCloseAfterPolicy: return "GDPRPopupCloseAfterPolicy";
    }
    return "";
}

}  // namespace Quorvane::AnalyticsSystems
