/*
 * Checks which events Analytics passes to AnalyticsSdk, with which parameters, and whether they
 * are sent at once or stay buffered. A table runs one report per case and compares name,
 * parameters and sending. Separate tests cover switched-off reporting, the connection flag after a
 * failed ping, and the files written by the SDK. Ad reports depend on the static
 * Core::Pinger::isConnected, so tests that compare the connection value set that flag first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/HttpTestServers.h"
#include "game/analytics/Analytics.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/core/Pinger.h"
#include "game/core/Player.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::AnalyticsSystems {
namespace {

using Sdk::AnalyticsParameters;
using Sdk::AnalyticsSdk;
using Sdk::AnalyticsValue;
using AdsSystems::AdsPlacement;
using AdsSystems::AdsStatus;
using AdsSystems::AdsType;

// One report call and the event it must produce.
struct ReportCase {
    const char* name;
    // Held as a function because the table is built before the fixture is set up; the report must
    // run inside the test.
    std::function<void()> report;
    const char* event;
    // A vector of pairs rather than a map, so that the order of the parameters is compared too.
    std::vector<std::pair<std::string, AnalyticsValue>> parameters;
    // True for events that go out immediately. The others must still be in the buffer when the
    // call returns.
    bool sentAtOnce;
};

// A character pointer converts implicitly to bool, which AnalyticsValue can hold as well. Going
// through std::string keeps the value a text.
AnalyticsValue Text(const char* text) { return std::string(text); }

class AnalyticsTest : public Testing::ServicesTest {};

class AnalyticsReportTest : public Testing::ServicesTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(AnalyticsReportTest, SendsItsEventWithItsParametersInOrder) {
    const ReportCase& c = GetParam();
    // Ad reports carry this flag as "connection", and their cases expect true. It is static, so it
    // is set here rather than relied on.
    Core::Pinger::isConnected = true;
    c.report();
    auto& sdk = AnalyticsSdk::Instance();
    const auto events = sdk.ReportedEvents();
    // Fatal on purpose, since the next lines read events[0].
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, c.event);
    EXPECT_EQ(events[0].Parameters.Entries(), c.parameters);
    // Sending and buffering exclude each other here: an event sent at once gives one send and an
    // empty buffer, any other gives no send and a filled buffer.
    EXPECT_EQ(sdk.SendCount(), c.sentAtOnce ? 1u : 0u);
    EXPECT_EQ(sdk.BufferedEvents().empty(), c.sentAtOnce);
    // Parameters left behind by one report would leak into the next event, so the shared set must
    // be empty again.
    EXPECT_TRUE(Analytics::CurrentParameters().Empty());
}

// Value types matter as much as the values: 5 is a number, true a bool and Text a string. In this
// table only level_start and level_finish are sent at once. The daily mission time 1.125 is exact
// in binary and lies halfway between 1.12 and 1.13, so rounding half to even gives 1.12, while
// rounding half up would give 1.13.
INSTANTIATE_TEST_SUITE_P(
    Operations, AnalyticsReportTest,
    ::testing::Values(
        ReportCase{"level_start", [] { Analytics::ReportLevelStart(2, 17, 5); }, "level_start",
                   {{"matches_count_session", 2}, {"matches_count_total", 17}, {"level", 5}}, true},
        ReportCase{"level_finish", [] { Analytics::ReportLevelFinish(2, 17, 3, 95, 5, true); }, "level_finish",
                   {{"matches_count_session", 2},
                    {"matches_count_total", 17},
                    {"place", 3},
                    {"time", 95},
                    {"level", 5},
                    {"used_gloves", true}},
                   true},
        ReportCase{"ads_available",
                   [] {
                       // The arguments come as placement, status, type, but the event lists the
                       // type first, then placement and result. The connection value is no
                       // argument; it is read from the Pinger.
                       Analytics::ReportAdsVideoAvailable(AdsPlacement::ShopRewardedVideo, AdsStatus::NotAvailable,
                                                          AdsType::Rewarded);
                   },
                   "video_ads_available",
                   {{"ad_type", Text("rewarded")},
                    {"placement", Text("shop_get_money")},
                    {"result", Text("not_available")},
                    {"connection", true}},
                   false},
        ReportCase{"ads_started",
                   [] {
                       Analytics::ReportAdsVideoStarted(AdsPlacement::AfterMatchInterstitial, AdsStatus::Started,
                                                        AdsType::Interstitial);
                   },
                   "video_ads_started",
                   {{"ad_type", Text("interstitial")},
                    {"placement", Text("after_match_complete")},
                    {"result", Text("start")},
                    {"connection", true}},
                   false},
        ReportCase{"ads_watched",
                   [] {
                       Analytics::ReportAdsVideoWatched(AdsPlacement::RocketRewardedVideo, AdsStatus::Watched,
                                                        AdsType::Rewarded);
                   },
                   "video_ads_watch",
                   {{"ad_type", Text("rewarded")},
                    {"placement", Text("get_rockets_booster")},
                    {"result", Text("watch")},
                    {"connection", true}},
                   false},
        ReportCase{"skin_unlock",
                   [] {
                       // The enum values are reported under their own names, such as "Gift" and
                       // "Car", unlike the ad enums, which have a separate table of texts.
                       Analytics::ReportSkinUnlock(Model::UnlockType::Gift, Model::SkinType::Car, "CarRed",
                                                   Model::SkinPack::Christmas);
                   },
                   "skin_unlock",
                   {{"unlock_type", Text("Gift")},
                    {"skin_type", Text("Car")},
                    {"skin_name", Text("CarRed")},
                    {"skin_pack", Text("Christmas")}},
                   false},
        ReportCase{"trail_unlock",
                   [] { Analytics::ReportTrailUnlock(Model::UnlockType::Shop, "TrailFire", Model::TrailPack::Standart); },
                   "trail_unlock",
                   {{"unlock_type", Text("Shop")}, {"trail_name", Text("TrailFire")}, {"trail_pack", Text("Standart")}},
                   false},
        ReportCase{"rate_us_three_stars", [] { Analytics::ReportRateUs(RateUsShowReason::WinGameAfterSomeTime, 3); },
                   "rate_us", {{"show_reason", Text("WinGameAfterSomeTime")}, {"rate_result", 3}}, false},
        ReportCase{"rate_us_closed", [] { Analytics::ReportRateUs(RateUsShowReason::WinGameAfterSomeTime, 0); },
                   "rate_us", {{"show_reason", Text("WinGameAfterSomeTime")}, {"rate_result", 0}}, false},
        ReportCase{"gloves_booster", [] { Analytics::ReportGlovesBoosterReceive(Model::GamePlace::Pregame); },
                   "gloves_booster_receive", {{"game_place", Text("Pregame")}}, false},
        ReportCase{"rocket_booster", [] { Analytics::ReportRocketBoosterReceive(Model::GamePlace::Menu); },
                   "rockets_booster_receive", {{"game_place", Text("Menu")}}, false},
        ReportCase{"level_finish_funnel",
                   [] { Analytics::ReportLevelFinishFunnel(LevelFinishStep::NoThanksMenuScreen); },
                   "level_finish_funnel", {{"level_finish_step", Text("NoThanksMenuScreen")}}, false},
        ReportCase{"daily_mission", [] { Analytics::ReportDailyMissionComplete(Model::MissionType::KnockOut); },
                   "daily_mission_complete", {{"mission_type", Text("KnockOut")}}, false},
        ReportCase{"all_daily_missions_rounds_half_to_even",
                   [] { Analytics::ReportAllDailyMissionsComplete(6, 1.125); }, "all_daily_missions_complete",
                   {{"matches_count_daily", 6}, {"time", 1.12}}, false},
        ReportCase{"gdpr_funnel",
                   [] { Analytics::ReportGDPRFunnel(GDPRFunnelStep::GDPRPopupCloseAfterPolicy, Model::GamePlace::FinalScreen); },
                   "gdpr_funnel",
                   {{"gdpr_funnel_step", Text("GDPRPopupCloseAfterPolicy")}, {"game_place", Text("FinalScreen")}},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses a level start because that report normally forces a send, and an ad report because it
// normally stays in the buffer. Neither may leave a trace.
TEST_F(AnalyticsTest, DisabledReportingDropsEventsButNotTheProfile) {
    Analytics::SetEnabled(false);
    Analytics::ReportLevelStart(1, 1, 1);
    Analytics::ReportAdsVideoWatched(AdsPlacement::ShopRewardedVideo, AdsStatus::Canceled, AdsType::Rewarded);
    auto& sdk = AnalyticsSdk::Instance();
    EXPECT_TRUE(sdk.ReportedEvents().empty());
    EXPECT_EQ(sdk.SendCount(), 0u) << "not even the send that a level start asks for";
    // Parameters gathered for a dropped event must be cleared as well, or they would turn up in
    // the first event after reporting is switched on again.
    EXPECT_TRUE(Analytics::CurrentParameters().Empty());

    Model::Player player;
    // Reporting is still off here, yet the profile goes through: the switch covers events only.
    Analytics::UpdateProfile(player);
    EXPECT_EQ(sdk.ProfileReportCount(), 1u);
}

// Runs a real connectivity check against ports that refuse connections, then looks at the flag in
// the next ad report.
TEST_F(AnalyticsTest, AnAdReportAfterAFailedConnectivityCheckSaysSo) {
    HttpTest::RefusingPort first;
    HttpTest::RefusingPort second;
    // Starts from true, so that a false afterwards can only come from the check.
    Core::Pinger::isConnected = true;
    // Both servers have to refuse, one of them over https, so that no fallback can answer.
    Core::Pinger::SetEchoServers({first.Url(), second.Url("https")});
    Engine::Task<> check = Core::Pinger::PingUpdate();
    // The check waits for real network answers, so frames are run at a real pace until the task is
    // done.
    ASSERT_TRUE(RunPacedUntil([&] { return check.IsCompleted(); }));
    ASSERT_FALSE(Core::Pinger::isConnected);

    Analytics::ReportAdsVideoAvailable(AdsPlacement::AfterMatchInterstitial, AdsStatus::Available,
                                       AdsType::Interstitial);
    const auto events = AnalyticsSdk::Instance().ReportedEvents();
    ASSERT_EQ(events.size(), 1u);
    const AnalyticsValue* connection = events[0].Parameters.Find("connection");
    // Find gives a null pointer when the parameter is absent, so this must stop the test before
    // the value is read.
    ASSERT_NE(connection, nullptr);
    // Compares with an AnalyticsValue, so that both the bool type and the value false have to
    // match.
    EXPECT_EQ(*connection, AnalyticsValue(false));
}

// Follows events from the buffer to the file, then the profile to its own file.
TEST_F(AnalyticsTest, SentEventsAndTheProfileAreWrittenToTheDataFolder) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("quorvane-events-" + std::to_string(::getpid()));
    // Process ids are reused, so files from an earlier run could still be there and would spoil
    // the check that no file exists yet.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto& sdk = AnalyticsSdk::Instance();
    sdk.SetOutputFile(folder / "analytics.jsonl");
    sdk.SetProfileFile(folder / "analytics_profile.json");

    Analytics::ReportTrailUnlock(Model::UnlockType::Gift, "Sparks", Model::TrailPack::Special);
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl")) << "buffered until sent";
    Analytics::ReportLevelStart(1, 4, 2); // sent at once, with what was buffered before it
    // Compared as exact text: one JSON object a line, in the order reported, keys in the order
    // they were added, with a newline after the last one too.
    EXPECT_EQ(Testing::ReadText(folder / "analytics.jsonl"),
              R"({"event":"trail_unlock","parameters":{"unlock_type":"Gift","trail_name":"Sparks","trail_pack":"Special"}})"
              "\n"
              R"({"event":"level_start","parameters":{"matches_count_session":1,"matches_count_total":4,"level":2}})"
              "\n");

    Model::Player player;
    player.MuteSound = true;
    // The profile file is read straight after this call, so it must be written at once and not
    // wait for a send.
    Analytics::UpdateProfile(player);
    const auto profile = nlohmann::json::parse(Testing::ReadText(folder / "analytics_profile.json"));
    // JSON has no way to write a value that is not a number, so the library writes null for it.
    EXPECT_TRUE(profile["win_rate"].is_null()) << "no matches: not a number";
    EXPECT_EQ(profile["sound_muted"], true);
    // The player is fresh except for MuteSound, so this is the coin balance a new player starts
    // with.
    EXPECT_EQ(profile["coins"], 100.0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quorvane::AnalyticsSystems
