#pragma once

#include <string_view>

namespace Quorvane::Model {
class Player;
}

namespace Quorvane::AnalyticsSystems {

/// The game's analytics reporter: the one place that knows the analytics SDK's names and
/// encodings. Static, main thread only.
class Analytics {
public:
    Analytics() = delete;

    /// User-profile attribute names.
    struct Attributes {
        static constexpr std::string_view MatchesCount = "matches_count";
        static constexpr std::string_view WinCount = "win_count";
        static constexpr std::string_view LooseCount = "loose_count";
        static constexpr std::string_view WinRate = "win_rate";
        static constexpr std::string_view CarsSkinsCount = "cars_skins_count";
        static constexpr std::string_view CarsTrailsCount = "cars_trails_count";
        static constexpr std::string_view Coins = "coins";
        static constexpr std::string_view InterstitialsWatched = "interstitials_watched";
        static constexpr std::string_view BattleRewardedVideosWatched = "battle_rewarded_videos_watched";
        static constexpr std::string_view ShopRewardedVideosWatched = "shop_rewarded_videos_watched";
        static constexpr std::string_view Level = "level";
        static constexpr std::string_view GlovesBoosterCount = "gloves_booster_count";
        static constexpr std::string_view ShopOpenedCount = "shop_opened_count";
        static constexpr std::string_view SoundMuted = "sound_muted";
    };

    /// Reports the profile's attributes to the analytics SDK; `Player::Save` calls it after every
    /// save. The win rate goes rounded to 2 decimals (ties to even), NaN before the first match.
    static void UpdateProfile(const Model::Player& player);
};

}  // namespace Quorvane::AnalyticsSystems
