#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/platform/UserPaths.h"
#include "engine/tasks/Scheduler.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/sdk/AdDisplay.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/sdk/CloudAnalyticsSdk.h"
#include "game/sdk/SdkStandIns.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::Sdk {
namespace {

struct LocaleCase {
    const char* locale;
    const char* country;
};

class CountryOfLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CountryOfLocaleTest, TakesTheTerritoryOfTheLocaleName) {
    EXPECT_EQ(CountryOfLocale(GetParam().locale), GetParam().country);
}

// The country is the part between the underscore and a "." or "@", in capitals: "en_us" gives "US"
// and "pt_BR@euro" gives "BR". Names without a territory give an empty string, and so does a
// numeric region such as "419".
INSTANTIATE_TEST_SUITE_P(Names, CountryOfLocaleTest,
                         ::testing::Values(LocaleCase{"de_DE.UTF-8", "DE"}, LocaleCase{"en_us", "US"},
                                           LocaleCase{"pt_BR@euro", "BR"}, LocaleCase{"C", ""},
                                           LocaleCase{"POSIX", ""}, LocaleCase{"C.UTF-8", ""},
                                           LocaleCase{"es_419.UTF-8", ""}, LocaleCase{"", ""}));

// Ten calls are made on the rewarded ad and four are accepted. Those four return true and reach
// the callback, while a refused call returns false and reports nothing, so the recorded list
// doubles as a check on the refusals.
TEST(AdPlaybackTest, StepsOutOfOrderAreIgnoredSoTheRewardAlwaysComesBeforeTheClose) {
    std::vector<AdPlayback::Step> reported;
    AdPlayback ad(AdFormat::Rewarded, "unit", 1.0f,
                  [&](AdPlayback::Step step, const std::string&) { reported.push_back(step); });
    EXPECT_FALSE(ad.Click()) << "not on screen yet";
    EXPECT_FALSE(ad.Close());
    EXPECT_TRUE(ad.Displayed());
    EXPECT_FALSE(ad.Displayed());
    EXPECT_FALSE(ad.FailToDisplay("late"));
    EXPECT_TRUE(ad.Click());
    EXPECT_TRUE(ad.GrantReward());
    EXPECT_FALSE(ad.GrantReward()) << "one reward";
    EXPECT_TRUE(ad.Close());
    EXPECT_FALSE(ad.GrantReward()) << "after the close";
    using S = AdPlayback::Step;
    EXPECT_EQ(reported, (std::vector<S>{S::Displayed, S::Clicked, S::Rewarded, S::Hidden}));

    // Displayed comes first, so that the refusal below is due to the format and not to the ad
    // being off screen.
    AdPlayback interstitial(AdFormat::Interstitial, "unit", 1.0f, [](AdPlayback::Step, const std::string&) {});
    interstitial.Displayed();
    EXPECT_FALSE(interstitial.GrantReward()) << "interstitials grant nothing";
}

class StandInFilesTest : public Testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder. The
        // folder is removed first, since an earlier process with the same id may have left one
        // behind.
        folder = std::filesystem::temp_directory_path() / ("quorvane-standins-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Engine::UserPaths::Configure(folder);
    }
    void TearDown() override {
        Engine::UserPaths::Reset();
        ServicesTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(StandInFilesTest, TheUsersConsentSurvivesARestartOfTheAdSdk) {
    UseDataFolderForStandIns();
    EXPECT_EQ(AnalyticsSdk::Instance().OutputFile(), folder / "data" / "analytics.jsonl");
    auto& ads = AdMediationSdk::Instance();
    EXPECT_FALSE(ads.HasUserConsent());
    ads.SetHasUserConsent(true);

    // Reset forgets the consent in memory but not what was stored. It stays false until
    // UseDataFolderForStandIns is called again, which is why that call is repeated before the last
    // check.
    ads.Reset(); // as if the game started again
    EXPECT_FALSE(ads.HasUserConsent());
    UseDataFolderForStandIns();
    EXPECT_TRUE(ads.HasUserConsent());
}

TEST_F(StandInFilesTest, CloudEventsAreAppendedAsJsonLines) {
    UseDataFolderForStandIns();
    auto& cloud = CloudAnalyticsSdk::Instance();
    cloud.SetAnalyticsCollectionEnabled(true);
    cloud.LogEvent("purchase", {{"currency", std::string("USD")}, {"value", 0.5}});
    EXPECT_EQ(Testing::ReadText(CloudAnalyticsSdk::DefaultOutputFile()),
              R"({"event":"purchase","parameters":[{"name":"currency","value":"USD"},{"name":"value","value":0.5}]})"
              "\n");
}

// A dependency check still running when the game leaves answers into the main-thread queue while
// the stand-in's destruction waits for it: the queue must still be there, even when the game
// asked for the stand-in before it ever touched the queue. Run in a fresh process of its own
// (the death test's), where nothing was made before; a sanitizer build sees the late answer
// written into a destroyed queue.
TEST(CloudAnalyticsSdkExitTest, ACheckStillRunningAtExitAnswersIntoALiveQueue) {
    // The "threadsafe" style starts the test binary anew for the child. A plain fork would inherit
    // singletons already made by earlier tests, and the order in which they are first made is the
    // point here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CloudAnalyticsSdk& sdk = CloudAnalyticsSdk::Instance();
            Engine::Scheduler::Main().Post([] {});
            CloudAnalyticsStandInSettings slow;
            slow.CheckSeconds = 0.2;
            sdk.SetSettings(slow);
            sdk.CheckAndFixDependencies([](std::optional<DependencyStatus>, std::exception_ptr) {
                Engine::Scheduler::Main().Post([] {});
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Quorvane::Sdk
