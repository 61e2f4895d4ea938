/*
 * Checks the player profile sent to analytics: which attributes it holds, in what order, and how
 * they are derived from a Player. The tests fill or load a Player, cause a report, then read it
 * back from the AnalyticsSdk singleton or from the file the SDK writes. That singleton is shared
 * by the whole process, so the fixture resets it on both sides of each test.
 */
#include "game/analytics/Analytics.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/PreferenceStore.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/core/Player.h"
#include "game/sdk/AnalyticsSdk.h"

namespace Quorvane::AnalyticsSystems {
namespace {

using Sdk::AnalyticsSdk;
using Sdk::UserProfile;

class ProfileReportTest : public ::testing::Test {
protected:
    void SetUp() override { AnalyticsSdk::Instance().Reset(); }
    void TearDown() override { AnalyticsSdk::Instance().Reset(); }
};

// Gives -1.0 for a missing attribute, which is neither NaN nor an expected rate, so the checks
// below fail on it. An attribute that holds a bool makes std::get throw.
double Number(const UserProfile& profile, const char* name) {
    const auto* attribute = profile.Find(name);
    return attribute ? std::get<double>(attribute->Value) : -1.0;
}

TEST_F(ProfileReportTest, SendsTheAttributesInOrder) {
    Model::Player player;
    player.MatchesCount = 3;
    player.WinCount = 2;
    player.LooseCount = 1;
    player.OpenSkins = {"a", "b"};
    player.OpenTrails = {"t"};
    player.SetSoftMoney(250);
    player.InterstitialsWatched = 4;
    player.BattleRewardedVideosWatched = 5;
    player.ShopRewardedVideosWatched = 6;
    player.CurrentLevel = 7;
    player.GlovesCount = 8;
    player.ShopOpenCount = 9;
    player.MuteSound = true;
    Analytics::UpdateProfile(player);

    const UserProfile* profile = AnalyticsSdk::Instance().LastProfile();
    ASSERT_NE(profile, nullptr);
    const std::vector<UserProfile::Attribute> expected = {
        {"matches_count", 3.0},
        {"win_count", 2.0},
        {"loose_count", 1.0},
        {"win_rate", 0.67},  // 2 / 3 to two decimals
        {"cars_skins_count", 2.0},
        {"cars_trails_count", 1.0},
        {"coins", 250.0},
        {"interstitials_watched", 4.0},
        {"battle_rewarded_videos_watched", 5.0},
        {"shop_rewarded_videos_watched", 6.0},
        {"level", 7.0},
        {"gloves_booster_count", 8.0},
        {"shop_opened_count", 9.0},
        {"sound_muted", true},
    };
    // Comparing whole vectors also catches a changed order, an extra attribute, or a number sent
    // where a bool is due.
    EXPECT_EQ(profile->Attributes(), expected);
}

TEST_F(ProfileReportTest, WinRateIsRoundedHalfToEvenAndNaNBeforeTheFirstMatch) {
    Model::Player player;
    Analytics::UpdateProfile(player);
    // No matches means 0 / 0. NaN is unequal even to itself, so it needs isnan rather than a
    // comparison.
    EXPECT_TRUE(std::isnan(Number(*AnalyticsSdk::Instance().LastProfile(), "win_rate")));

    player.MatchesCount = 8;
    // 1 / 8 is exact in binary, so this is a true tie: 12.5 hundredths goes to the even 12, where
    // rounding half up would give 0.13.
    player.WinCount = 1;  // 0.125 -> 0.12
    Analytics::UpdateProfile(player);
    EXPECT_DOUBLE_EQ(Number(*AnalyticsSdk::Instance().LastProfile(), "win_rate"), 0.12);
}

TEST_F(ProfileReportTest, SaveStoresAndThenReports) {
    const auto folder = std::filesystem::temp_directory_path() / ("quorvane-report-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto output = folder / "analytics.jsonl";
    // Set before the player is loaded, because the first report is made before SetSoftMoney: it
    // still shows 100 coins.
    AnalyticsSdk::Instance().SetOutputFile(output);
    {
        Engine::PreferenceStore store(folder / "preferences.sqlite3");
        auto player = Model::Player::Load(Testing::LoadGameConfig(Testing::TestGameConfigJson()), store);
        player->SetSoftMoney(60);
        player->Save();
    }
    EXPECT_EQ(AnalyticsSdk::Instance().ProfileReportCount(), 2u);
    const std::string lines = Testing::ReadText(output);
    // The first line is the new profile's report. Its NaN win rate appears as null, since JSON has
    // no NaN.
    EXPECT_EQ(lines.substr(0, lines.find('\n')),
              R"({"profile":{"matches_count":0.0,"win_count":0.0,"loose_count":0.0,"win_rate":null,)"
              R"("cars_skins_count":1.0,"cars_trails_count":1.0,"coins":100.0,"interstitials_watched":0.0,)"
              R"("battle_rewarded_videos_watched":0.0,"shop_rewarded_videos_watched":0.0,"level":1.0,)"
              R"("gloves_booster_count":0.0,"shop_opened_count":0.0,"sound_muted":false}})");
    // The first report has 100 coins, so a match here can only come from the second.
    EXPECT_NE(lines.find("\"coins\":60.0"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quorvane::AnalyticsSystems
