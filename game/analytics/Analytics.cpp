/*
 * Turns typed calls from the game into named events and a user profile for the analytics SDK. Each
 * event report writes its values into the one shared parameter map and ends in ReportEvent, which
 * hands the map over and empties it for the next report. Level start and finish also ask the SDK
 * to send its buffer; the other reports leave the sending to the SDK. The profile is built in its
 * own local object, so it touches neither the map nor the enabled switch.
 */
#include "game/analytics/Analytics.h"

#include <string>

#include "engine/math/Mathf.h"
#include "game/ads/AdsExtensions.h"
#include "game/core/Pinger.h"
#include "game/core/Player.h"
#include "game/sdk/AnalyticsSdk.h"

namespace Quorvane::AnalyticsSystems {

void Analytics::UpdateProfile(const Model::Player& player) {
    Sdk::UserProfile profile;
    // Integer counts and the rounded rate all pass through here and reach the profile as doubles.
    auto number = [&profile](std::string_view name, double value) { profile.ApplyNumber(std::string(name), value); };
    number(Attributes::MatchesCount, player.MatchesCount);
    number(Attributes::WinCount, player.WinCount);
    number(Attributes::LooseCount, player.LooseCount);
    // Rounding happens after widening to double, which also drops the float's tail: 0.7f widens to
    // about 0.69999999 and goes out as 0.7. A tie goes to the even digit, so 0.125 becomes 0.12
    // and 0.375 becomes 0.38.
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

void Analytics::ReportEvent(std::string_view message, bool immediately) {
    if (!enabled) {
        // The caller has already filled the map by now. If it were left full, the first event
        // after reporting is switched on again would carry values of the dropped ones.
        Parameters.Clear();
        return;
    }
    auto& sdk = Sdk::AnalyticsSdk::Instance();
    sdk.ReportEvent(message, Parameters);
    if (immediately) sdk.SendEventsBuffer();
    // Emptied only after the hand-over. Without this, the place and time of a level finish would
    // still be attached to a later event that doesn't set those keys, such as a skin unlock.
    Parameters.Clear();
}

void Analytics::ReportLevelStart(std::int32_t sessionMatchesCount, std::int32_t matchesCount, std::int32_t level) {
    Parameters.Set(Params::MatchesCountSession, sessionMatchesCount);
    Parameters.Set(Params::MatchesCountTotal, matchesCount);
    Parameters.Set(Params::Level, level);
    ReportEvent(Events::LevelStart, true);
}

// Five of the six arguments are plain 32-bit integers in a row, so swapping two of them at a call
// still compiles and puts the values under the wrong names.
void Analytics::ReportLevelFinish(std::int32_t sessionMatchesCount, std::int32_t matchesCount, std::int32_t place,
                                  std::int32_t time, std::int32_t level, bool usedGloves) {
    Parameters.Set(Params::MatchesCountSession, sessionMatchesCount);
    Parameters.Set(Params::MatchesCountTotal, matchesCount);
    Parameters.Set(Params::Place, place);
    Parameters.Set(Params::Time, time);
    Parameters.Set(Params::Level, level);
    Parameters.Set(Params::UsedGloves, usedGloves);
    ReportEvent(Events::LevelFinish, true);
}

// Only fills the map with the four parameters the ad events share. The caller must go on to
// ReportEvent, or the values would stay behind for the next report.
void Analytics::AddAdParameters(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                AdsSystems::AdsType type) {
    using AdsSystems::AdsExtensions;
    // Texts first: a value outside its table throws before the map holds anything.
    std::string typeText(AdsExtensions::ToAdsParamString(type));
    std::string placementText(AdsExtensions::ToAdsParamString(placement));
    std::string statusText(AdsExtensions::ToAdsParamString(status));
    Parameters.Set(AdsParams::AdType, std::move(typeText));
    Parameters.Set(AdsParams::Placement, std::move(placementText));
    Parameters.Set(AdsParams::Result, std::move(statusText));
    // Reads the stored flag as it stands when the report is built; no new connectivity check is
    // started here.
    Parameters.Set(AdsParams::Connection, Core::Pinger::isConnected);
}

void Analytics::ReportAdsVideoAvailable(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                        AdsSystems::AdsType type) {
    AddAdParameters(placement, status, type);
    ReportEvent(Events::VideoAdsAvailable, false);
}

void Analytics::ReportAdsVideoStarted(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                      AdsSystems::AdsType type) {
    AddAdParameters(placement, status, type);
    ReportEvent(Events::VideoAdsStarted, false);
}

// The event name alone does not mean the ad was watched: a click or a close is reported here too,
// and the result parameter tells them apart.
void Analytics::ReportAdsVideoWatched(AdsSystems::AdsPlacement placement, AdsSystems::AdsStatus status,
                                      AdsSystems::AdsType type) {
    AddAdParameters(placement, status, type);
    ReportEvent(Events::VideoAdsWatch, false);
}

// The three enumerations go out under their declared names, so renaming a member changes the value
// that analytics receives. The skin name is passed on as given.
void Analytics::ReportSkinUnlock(Model::UnlockType unlockType, Model::SkinType skinType, const std::string& skinName,
                                 Model::SkinPack skinPack) {
    Parameters.Set(AdsParams::UnlockType, std::string(Model::ToString(unlockType)));
    Parameters.Set(AdsParams::SkinType, std::string(Model::ToString(skinType)));
    Parameters.Set(AdsParams::SkinName, skinName);
    Parameters.Set(AdsParams::SkinPack, std::string(Model::ToString(skinPack)));
    ReportEvent(Events::SkinUnlock, false);
}

void Analytics::ReportTrailUnlock(Model::UnlockType unlockType, const std::string& trailName, Model::TrailPack trailPack) {
    Parameters.Set(AdsParams::UnlockType, std::string(Model::ToString(unlockType)));
    Parameters.Set(AdsParams::TrailName, trailName);
    Parameters.Set(AdsParams::TrailPack, std::string(Model::ToString(trailPack)));
    ReportEvent(Events::TrailUnlock, false);
}

void Analytics::ReportRateUs(RateUsShowReason showReason, std::int32_t rateResult) {
    Parameters.Set(Params::ShowReason, std::string(ToString(showReason)));
    // A popup closed without rating sends 0 under the same key as real ratings, so an average over
    // this parameter has to leave the zeros out.
    Parameters.Set(Params::RateResult, rateResult);
    ReportEvent(Events::RateUs, false);
}

void Analytics::ReportGlovesBoosterReceive(Model::GamePlace place) {
    Parameters.Set(Params::GamePlace, std::string(Model::ToString(place)));
    ReportEvent(Events::GlovesBoosterReceive, false);
}

void Analytics::ReportRocketBoosterReceive(Model::GamePlace gamePlace) {
    Parameters.Set(Params::GamePlace, std::string(Model::ToString(gamePlace)));
    ReportEvent(Events::RocketBoosterReceive, false);
}

// Every step goes out under the same event name; the step parameter is what tells the stages of
// the funnel apart.
void Analytics::ReportLevelFinishFunnel(LevelFinishStep step) {
    Parameters.Set(Params::LevelFinishStep, std::string(ToString(step)));
    ReportEvent(Events::LevelFinishFunnel, false);
}

void Analytics::ReportDailyMissionComplete(Model::MissionType missionType) {
    Parameters.Set(Params::MissionType, std::string(Model::ToString(missionType)));
    ReportEvent(Events::DailyMissionComplete, false);
}

void Analytics::ReportAllDailyMissionsComplete(std::int32_t matchesCount, double spentTimeInHours) {
    Parameters.Set(Params::MatchesCountDaily, matchesCount);
    // Hours here, while a level finish puts whole seconds under the same key, so the unit depends
    // on the event: an hour and a half is 1.5 here but would be 5400 there.
    Parameters.Set(Params::Time, Engine::Mathf::RoundHalfToEven(spentTimeInHours, 2));
    ReportEvent(Events::AllDailyMissionsComplete, false);
}

void Analytics::ReportGDPRFunnel(GDPRFunnelStep step, Model::GamePlace gamePlace) {
    Parameters.Set(Params::GDPRFunnelStep, std::string(ToString(step)));
    Parameters.Set(Params::GamePlace, std::string(Model::ToString(gamePlace)));
    ReportEvent(Events::GDPRFunnel, false);
}

}  // namespace Quorvane::AnalyticsSystems
