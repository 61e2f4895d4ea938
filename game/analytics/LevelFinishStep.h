#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::AnalyticsSystems {

/// The steps from the end of a match back to the menu, for the level-finish funnel.
enum class LevelFinishStep : std::int32_t {
    FinishGame = 0,
    FinalScreenShow = 1,
    InterstitialShow = 2,
    RewardedVideoStart = 3,
    RewardedVideoEnd = 4,
    ContinueMenuScreen = 5,
    NoThanksMenuScreen = 6,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(LevelFinishStep value) {
    switch (value) {
    case LevelFinishStep::FinishGame: return "FinishGame";
    case LevelFinishStep::FinalScreenShow: return "FinalScreenShow";
    case LevelFinishStep::InterstitialShow: return "InterstitialShow";
    case LevelFinishStep::RewardedVideoStart: return "RewardedVideoStart";
    case LevelFinishStep::RewardedVideoEnd: return "RewardedVideoEnd";
    case LevelFinishStep::ContinueMenuScreen: return "ContinueMenuScreen";
    case LevelFinishStep::NoThanksMenuScreen: return "NoThanksMenuScreen";
    }
    return "";
}

}  // namespace Quorvane::AnalyticsSystems
