#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/ads/AdsPlacement.h"
#include "game/ads/AdsStatus.h"
#include "game/ads/AdsType.h"
#include "game/analytics/GDPRFunnelStep.h"
#include "game/analytics/LevelFinishStep.h"
#include "game/analytics/RateUsShowReason.h"
#include "game/core/GamePlace.h"
#include "game/core/MissionType.h"
#include "game/core/SkinPack.h"
#include "game/core/SkinType.h"
#include "game/core/TrailPack.h"
#include "game/core/UnlockType.h"
#include "game/sdk/AnalyticsParameters.h"

namespace Quorvane::Model {
class Player;
}

namespace Quorvane::AnalyticsSystems {

/// The game's analytics reporter: the one place that knows the analytics SDK's names and
/// encodings. Callers call one typed operation per event. Static, main thread only, and not
/// re-entrant: every report fills the one shared parameter map and empties it again before it
/// returns.
///
/// Enumerations go as text: the ad ones as their analytics texts (AdsExtensions), every other one
/// as its member's name exactly as declared.
class Analytics {
public:
    Analytics() = delete;

    /// Event names.
    struct Events {
        static constexpr std::string_view LevelStart = "level_start";
        static constexpr std::string_view LevelFinish = "level_finish";
        static constexpr std::string_view VideoAdsAvailable = "video_ads_available";
        static constexpr std::string_view VideoAdsStarted = "video_ads_started";
        static constexpr std::string_view VideoAdsWatch = "video_ads_watch";
        static constexpr std::string_view SkinUnlock = "skin_unlock";
        static constexpr std::string_view TrailUnlock = "trail_unlock";
        static constexpr std::string_view GlovesBoosterReceive = "gloves_booster_receive";
        static constexpr std::string_view RocketBoosterReceive = "rockets_booster_receive";
        static constexpr std::string_view LevelFinishFunnel = "level_finish_funnel";
        static constexpr std::string_view RateUs = "rate_us";
        static constexpr std::string_view DailyMissionComplete = "daily_mission_complete";
        static constexpr std::string_view AllDailyMissionsComplete = "all_daily_missions_complete";
        static constexpr std::string_view GDPRFunnel = "gdpr_funnel";
    };

    /// Parameter names of the gameplay events.
    struct Params {
        static constexpr std::string_view Level = "level";
        static constexpr std::string_view MatchesCountSession = "matches_count_session";
        static constexpr std::string_view MatchesCountTotal = "matches_count_total";
        static constexpr std::string_view Place = "place";
        static constexpr std::string_view Time = "time";
        static constexpr std::string_view GamePlace = "game_place";
        static constexpr std::string_view LevelFinishStep = "level_finish_step";
        static constexpr std::string_view UsedGloves = "used_gloves";
        static constexpr std::string_view ShowReason = "show_reason";
        static constexpr std::string_view RateResult = "rate_result";
        static constexpr std::string_view MissionType = "mission_type";
        static constexpr std::string_view MatchesCountDaily = "matches_count_daily";
        static constexpr std::string_view GDPRFunnelStep = "gdpr_funnel_step";
    };

    /// Parameter names of the ad and unlock events.
    struct AdsParams {
        static constexpr std::string_view AdType = "ad_type";
        static constexpr std::string_view Placement = "placement";
        static constexpr std::string_view Result = "result";
        static constexpr std::string_view Connection = "connection";
        static constexpr std::string_view UnlockType = "unlock_type";
        static constexpr std::string_view SkinType = "skin_type";
        static constexpr std::string_view SkinName = "skin_name";
        static constexpr std::string_view SkinPack = "skin_pack";
        static constexpr std::string_view TrailName = "trail_name";
        static constexpr std::string_view TrailPack = "trail_pack";
    };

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

    /// When false, events are dropped (the profile still goes out). True from the start.
    static bool Enabled() { return enabled; }
    static void SetEnabled(bool value) { enabled = value; }

    /// A match started; sent at once. Called after both match counters were raised.
    static void ReportLevelStart(std::int32_t sessionMatchesCount, std::int32_t matchesCount, std::int32_t level);
    /// A match ended; sent at once. `time` is the match's length in whole seconds, `level` the
    /// level that was played.
    static void ReportLevelFinish(std::int32_t sessionMatchesCount, std::int32_t matchesCount, std::int32_t place,
                                  std::int32_t time, std::int32_t level, bool usedGloves);
    /// A show was asked for; `status` says whether an ad was ready. Carries whether the last
    /// connectivity check succeeded.
    static void ReportAdsVideoAvailable(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                        AdsSystems::AdsType type);
    /// An ad displayed or failed to display.
    static void ReportAdsVideoStarted(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                      AdsSystems::AdsType type);
    /// An ad was clicked, rewarded, closed, or left behind by the app going to the background.
    static void ReportAdsVideoWatched(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                      AdsSystems::AdsType type);
    static void ReportSkinUnlock(Model::UnlockType unlockType, Model::SkinType skinType, const std::string& skinName,
                                 Model::SkinPack skinPack);
    static void ReportTrailUnlock(Model::UnlockType unlockType, const std::string& trailName, Model::TrailPack trailPack);
    /// `rateResult`: the stars chosen, or 0 when the popup was closed without rating.
    static void ReportRateUs(RateUsShowReason showReason, std::int32_t rateResult);
    static void ReportGlovesBoosterReceive(Model::GamePlace place);
    static void ReportRocketBoosterReceive(Model::GamePlace gamePlace);
    static void ReportLevelFinishFunnel(LevelFinishStep step);
    static void ReportDailyMissionComplete(Model::MissionType missionType);
    /// `spentTimeInHours` goes rounded to 2 decimals, ties to even.
    static void ReportAllDailyMissionsComplete(std::int32_t matchesCount, double spentTimeInHours);
    static void ReportGDPRFunnel(GDPRFunnelStep step, Model::GamePlace gamePlace);

    /// Hands `message` with the parameters gathered so far to the SDK (unless reporting is
    /// disabled), asks it to send at once when `immediately`, and empties the parameters.
    static void ReportEvent(std::string_view message, bool immediately);

    /// The parameters of the event being built: empty between two report operations.
    static const Sdk::AnalyticsParameters& CurrentParameters() { return Parameters; }

private:
    static void AddAdParameters(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                AdsSystems::AdsType type);

    static inline Sdk::AnalyticsParameters Parameters;
    static inline bool enabled = true;
};

}  // namespace Quorvane::AnalyticsSystems
