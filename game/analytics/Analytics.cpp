#include "game/analytics/Analytics.h"

#include <string>

#include "engine/math/Mathf.h"
#include "game/core/Player.h"
#include "game/sdk/AnalyticsSdk.h"

namespace Quorvane::AnalyticsSystems {

void Analytics::UpdateProfile(const Model::Player& player) {
    Sdk::UserProfile profile;
    auto number = [&profile](std::string_view name, double value) { profile.ApplyNumber(std::string(name), value); };
    number(Attributes::MatchesCount, player.MatchesCount);
    number(Attributes::WinCount, player.WinCount);
    number(Attributes::LooseCount, player.LooseCount);
    number(Attributes::WinRate, Engine::Mathf::RoundHalfToEven(static_cast<double>(player.WinRate()), 2));
    number(Attributes::CarsSkinsCount, static_cast<double>(player.OpenSkins.size()));
    number(Attributes::CarsTrailsCount, static_cast<double>(player.OpenTrails.size()));
    number(Attributes::Coins, player.SoftMoney());
    number(Attributes::InterstitialsWatched, player.InterstitialsWatched);
    number(Attributes::BattleRewardedVideosWatched, player.BattleRewardedVideosWatched);
    number(Attributes::ShopRewardedVideosWatched, player.ShopRewardedVideosWatched);
    number(Attributes::Level, player.CurrentLevel);
    number(Attributes::GlovesBoosterCount, player.GlovesCount);
    number(Attributes::ShopOpenedCount, player.ShopOpenCount);
    profile.ApplyBoolean(std::string(Attributes::SoundMuted), player.MuteSound);
    // The profile goes out whether or not event reporting is switched off.
    Sdk::AnalyticsSdk::Instance().ReportUserProfile(profile);
}

}  // namespace Quorvane::AnalyticsSystems
