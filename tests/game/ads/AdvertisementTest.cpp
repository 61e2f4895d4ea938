/*
 * Drives Advertisement against AdMediationSdk and checks what comes out: statuses on its events,
 * ad reports, load requests, consent requests and logged revenue. AdvertisementTest installs a
 * ScriptedDisplay, records statuses in rewarded and interstitial, and starts the service through
 * StartAndWaitForLoads. Settings that shape the first loads are changed before that call, because
 * Init leads to those loads. Tests then show an ad, move it on through display->current, run
 * frames so that answers arrive, and compare the records. The parameterised classes reuse this
 * fixture with tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "game/ads/Advertisement.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::AdsSystems {
namespace {

using Sdk::AdMediationSdk;
using Testing::AdReports;
using Testing::TestAccount;

/// A display that does nothing by itself: the test plays each step.
class ScriptedDisplay final : public Sdk::AdDisplay {
public:
    // Keeps a share of the playback, so the ad stays usable after the SDK's call returns. The next
    // ad presented replaces it.
    void Present(std::shared_ptr<Sdk::AdPlayback> ad) override { current = std::move(ad); }
    // Null until an ad has been presented, which is why the Displayed step tests it before use.
    std::shared_ptr<Sdk::AdPlayback> current;
};

// Show and AppPaused call Advertisement itself. The other steps act on the presented playback, so
// a script needs a Show that succeeds before them.
enum class Step { Show, Displayed, Click, Reward, Close, AppPaused };

// One script with its expected outcome. The cases are filled by position, so a change in the order
// of the fields must be made in the table too.
struct StatusCase {
    const char* name;
    AdsType type;
    // Also decides the start-up wait: with failing loads no Available would come, so the test goes
    // on once Initialized is raised.
    bool loadsFail;
    // The ad loads but cannot be presented, so a script with this flag holds no playback steps.
    bool displaysFail;
    std::vector<Step> script;
    /// Statuses raised from the show on, without the `Available` of loads.
    std::vector<AdsStatus> statuses;
    /// "event result placement" of each ad report from the show on.
    std::vector<std::string> reports;
    /// A new load is requested by the time the script ends.
    bool reloads;
};

// Records what Advertisement raises, so that tests can compare whole sequences rather than single
// events.
class AdvertisementTest : public Testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The SDK and the fixture share the display, which lets a test reach the ad that the SDK
        // hands over.
        AdMediationSdk::Instance().SetDisplay(display);
        // The handlers capture this, so they are valid only while the fixture lives. They are
        // subscribed before Init, so that no status of the start-up is missed.
        Advertisement::OnRewardedVideo.Subscribe([this](AdsStatus s) { rewarded.push_back(s); });
        Advertisement::OnInterstitial.Subscribe([this](AdsStatus s) { interstitial.push_back(s); });
        Advertisement::Initialized.Subscribe([this] { ++initialized; });
    }

    // Starts the service and runs frames until it is ready. Pass false when loads are set to fail
    // or when the test needs the state before they finish. A failed ASSERT here returns from this
    // helper only, not from the calling test.
    void StartAndWaitForLoads(bool waitForLoads) {
        Advertisement::Init();
        ASSERT_TRUE(RunUntil([this] { return initialized > 0; }));
        if (waitForLoads) {
            // Both formats must be loaded, since a case may show either one.
            ASSERT_TRUE(RunUntil([this] { return Contains(rewarded, AdsStatus::Available) &&
                                                 Contains(interstitial, AdsStatus::Available); }));
        }
    }
    static bool Contains(const std::vector<AdsStatus>& v, AdsStatus s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // Drops the statuses that loads raise. A reload after a close may finish at some frame between
    // two steps, so its Available has no fixed place in the sequence. For example, Started,
    // Available, Canceled becomes Started, Canceled.
    static std::vector<AdsStatus> WithoutAvailable(const std::vector<AdsStatus>& v) {
        std::vector<AdsStatus> out;
        for (AdsStatus s : v)
            if (s != AdsStatus::Available) out.push_back(s);
        return out;
    }

    std::shared_ptr<ScriptedDisplay> display = std::make_shared<ScriptedDisplay>();
    std::vector<AdsStatus> rewarded;
    std::vector<AdsStatus> interstitial;
    int initialized = 0;
};

class AdStatusSequenceTest : public AdvertisementTest, public ::testing::WithParamInterface<StatusCase> {};

// Plays the script step by step, then compares statuses, reports and load requests with the case.
TEST_P(AdStatusSequenceTest, RaisesTheStatusesAndReportsOfTheScript) {
    const StatusCase& c = GetParam();
    auto& sdk = AdMediationSdk::Instance();
    // Set before the start, as the first loads must already run under these settings.
    sdk.MutableSettings().FailLoads = c.loadsFail;
    sdk.MutableSettings().FailDisplays = c.displaysFail;
    StartAndWaitForLoads(!c.loadsFail);

    const bool isRewarded = c.type == AdsType::Rewarded;
    const AdsPlacement placement = isRewarded ? AdsPlacement::AfterMatchRewardedVideo : AdsPlacement::AfterMatchInterstitial;
    // A reference, so the handler subscribed in SetUp keeps filling the vector that is checked at
    // the end.
    std::vector<AdsStatus>& seen = isRewarded ? rewarded : interstitial;
    // Removes what the start-up raised; the expected statuses begin with the script.
    seen.clear();
    // Marks where the script's reports begin, so that AdReports leaves out earlier ones.
    const std::size_t reportsBefore = Sdk::AnalyticsSdk::Instance().ReportedEvents().size();
    std::size_t loadsAtShow = 0;

    for (Step step : c.script) {
        switch (step) {
        case Step::Show:
            // Counted just before the show, so a load requested by the show itself or by a later
            // step counts as a reload.
            loadsAtShow = sdk.LoadRequests().size();
            if (isRewarded)
                Advertisement::ShowRewardedVideo(placement);
            else
                Advertisement::ShowInterstitial(placement);
            break;
        // The null check turns a show that presented nothing into a test failure instead of a
        // crash.
        case Step::Displayed: ASSERT_TRUE(display->current && display->current->Displayed()); break;
        case Step::Click: ASSERT_TRUE(display->current->Click()); break;
        case Step::Reward: ASSERT_TRUE(display->current->GrantReward()); break;
        case Step::Close: ASSERT_TRUE(display->current->Close()); break;
        case Step::AppPaused: Advertisement::ApplicationPaused(); break;
        }
        // Running frames after each step lets its answer arrive before the next step, which keeps
        // the statuses in script order.
        RunFrames(2); // the stand-in answers from the frame loop
    }

    EXPECT_EQ(WithoutAvailable(seen), c.statuses);
    EXPECT_EQ(AdReports(reportsBefore), c.reports);
    // Asks whether there was any further request, not how many. When loads fail the answer is no:
    // the first retry waits a second, far longer than the two frames run after the show.
    EXPECT_EQ(sdk.LoadRequests().size() > loadsAtShow, c.reloads);
    // SetUp subscribed one handler to each event, so a count of one shows that showing ads added
    // no handler and removed none.
    EXPECT_TRUE(Advertisement::OnRewardedVideo.Count() == 1 && Advertisement::OnInterstitial.Count() == 1);
}

// Texts of the two placements that the script test uses. They must match ToAdsParamString letter
// for letter, "math" included.
const char* const RV = "after_math_get_money";
const char* const IS = "after_match_complete";

// Builds a report in the form AdReports returns, with single spaces: "video_ads_started", "start"
// and IS give "video_ads_started start after_match_complete".
std::string R(const char* event, const char* result, const char* placement) {
    return std::string(event) + " " + result + " " + placement;
}

// The two formats differ after a click. A rewarded ad reports "click" at the click, and "click"
// again in place of "watch" when the reward follows. An interstitial makes no report at the click
// and one "watch" at the close. A display failure still reports the ad as available first, and
// then requests a new load.
INSTANTIATE_TEST_SUITE_P(
    Scripts, AdStatusSequenceTest,
    ::testing::Values(
        StatusCase{"rewarded_nothing_loaded", AdsType::Rewarded, true, false, {Step::Show},
                   {AdsStatus::NotAvailable}, {R("video_ads_available", "not_available", RV)}, false},
        StatusCase{"rewarded_display_fails", AdsType::Rewarded, false, true, {Step::Show},
                   {AdsStatus::FailedToStart},
                   {R("video_ads_available", "success", RV), R("video_ads_started", "failed", RV)}, true},
        StatusCase{"rewarded_watched",
                   AdsType::Rewarded,
                   false,
                   false,
                   {Step::Show, Step::Displayed, Step::Reward, Step::Close},
                   {AdsStatus::Started, AdsStatus::Watched, AdsStatus::Canceled},
                   {R("video_ads_available", "success", RV), R("video_ads_started", "start", RV),
                    R("video_ads_watch", "watch", RV)},
                   true},
        StatusCase{"rewarded_closed_early",
                   AdsType::Rewarded,
                   false,
                   false,
                   {Step::Show, Step::Displayed, Step::Close},
                   {AdsStatus::Started, AdsStatus::Canceled},
                   {R("video_ads_available", "success", RV), R("video_ads_started", "start", RV),
                    R("video_ads_watch", "cancel", RV)},
                   true},
        StatusCase{"rewarded_clicked_then_rewarded",
                   AdsType::Rewarded,
                   false,
                   false,
                   {Step::Show, Step::Displayed, Step::Click, Step::Reward, Step::Close},
                   {AdsStatus::Started, AdsStatus::Clicked, AdsStatus::Watched, AdsStatus::Canceled},
                   {R("video_ads_available", "success", RV), R("video_ads_started", "start", RV),
                    R("video_ads_watch", "click", RV), R("video_ads_watch", "click", RV)},
                   true},
        StatusCase{"rewarded_clicked_then_closed_early",
                   AdsType::Rewarded,
                   false,
                   false,
                   {Step::Show, Step::Displayed, Step::Click, Step::Close},
                   {AdsStatus::Started, AdsStatus::Clicked, AdsStatus::Canceled},
                   {R("video_ads_available", "success", RV), R("video_ads_started", "start", RV),
                    R("video_ads_watch", "click", RV), R("video_ads_watch", "cancel", RV)},
                   true},
        StatusCase{"interstitial_nothing_loaded", AdsType::Interstitial, true, false, {Step::Show},
                   {AdsStatus::NotAvailable}, {R("video_ads_available", "not_available", IS)}, false},
        StatusCase{"interstitial_display_fails", AdsType::Interstitial, false, true, {Step::Show},
                   {AdsStatus::FailedToStart},
                   {R("video_ads_available", "success", IS), R("video_ads_started", "failed", IS)}, true},
        StatusCase{"interstitial_shown_and_closed",
                   AdsType::Interstitial,
                   false,
                   false,
                   {Step::Show, Step::Displayed, Step::Close},
                   {AdsStatus::Started, AdsStatus::Canceled},
                   {R("video_ads_available", "success", IS), R("video_ads_started", "start", IS),
                    R("video_ads_watch", "watch", IS)},
                   true},
        StatusCase{"interstitial_clicked_counts_as_watched_once",
                   AdsType::Interstitial,
                   false,
                   false,
                   {Step::Show, Step::Displayed, Step::Click, Step::Close},
                   {AdsStatus::Started, AdsStatus::Clicked, AdsStatus::Canceled},
                   {R("video_ads_available", "success", IS), R("video_ads_started", "start", IS),
                    R("video_ads_watch", "watch", IS)},
                   true},
        // Paused while loaded: watched then, under the placement of the last show (none yet), and
        // the later close makes no report.
        StatusCase{"app_paused_with_an_interstitial_loaded",
                   AdsType::Interstitial,
                   false,
                   false,
                   {Step::AppPaused, Step::Show, Step::Displayed, Step::Close},
                   {AdsStatus::Started, AdsStatus::Canceled},
                   {R("video_ads_watch", "watch", "after_player_inactivity"), R("video_ads_available", "success", IS),
                    R("video_ads_started", "start", IS)},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs between the show and the checks, so both the status and the report must be made
// inside the call.
TEST_F(AdvertisementTest, ShowWithNothingLoadedAnswersBeforeItReturns) {
    StartAndWaitForLoads(false); // loads take 0.1 s: none has finished yet
    // Guards the premise: had the load finished already, the show would succeed and the test would
    // prove nothing.
    ASSERT_FALSE(AdMediationSdk::Instance().IsRewardedReady(TestAccount.RewardedAdUnitId));
    rewarded.clear();
    Advertisement::ShowRewardedVideo(AdsPlacement::ShopRewardedVideo);
    EXPECT_EQ(rewarded, std::vector<AdsStatus>{AdsStatus::NotAvailable});
    EXPECT_EQ(AdReports(), std::vector<std::string>{R("video_ads_available", "not_available", "shop_get_money")});
}

// Takes a snapshot inside an Initialized handler, because looking after the start could not tell
// whether the requests came before or after the event.
TEST_F(AdvertisementTest, StartUpRequestsBannerInterstitialAndRewardedBeforeRaisingInitialized) {
    auto& sdk = AdMediationSdk::Instance();
    std::vector<Sdk::AdFormat> loadsAtInitialized;
    bool bannerVisible = false;
    Advertisement::Initialized.Subscribe([&] {
        // Copies the formats in request order, so the check below covers the order as well as the
        // set.
        for (const auto& r : sdk.LoadRequests()) loadsAtInitialized.push_back(r.Format);
        bannerVisible = sdk.IsBannerVisible(TestAccount.BannerAdUnitId);
    });
    StartAndWaitForLoads(false);
    // The banner is not among the load requests; its visibility is checked on its own.
    EXPECT_EQ(loadsAtInitialized, (std::vector<Sdk::AdFormat>{Sdk::AdFormat::Interstitial, Sdk::AdFormat::Rewarded}));
    EXPECT_TRUE(bannerVisible) << "the banner is shown at start whatever CanShowBanner holds";
    EXPECT_TRUE(log.Contains("GDPR consent dialog state = DoesNotApply"));
    EXPECT_FALSE(log.Contains(TestAccount.SdkKey)) << "the SDK key is never logged";
}

struct ConsentCase {
    const char* name;
    Sdk::ConsentDialogState state;
    // How often GpdrShowRequest must be raised during the start.
    int requests;
};

class ConsentRelayTest : public AdvertisementTest, public ::testing::WithParamInterface<ConsentCase> {};

// Counts the relayed requests and notes how many loads existed at that moment.
TEST_P(ConsentRelayTest, OnlyADialogThatAppliesIsRelayedAndBeforeAnyLoad) {
    auto& sdk = AdMediationSdk::Instance();
    sdk.MutableSettings().ConsentDialogState = GetParam().state;
    int requests = 0;
    // Starts at a value other than zero, so that a zero can only have come from the handler.
    std::size_t loadsAtRequest = 99;
    Advertisement::GpdrShowRequest.Subscribe([&] {
        ++requests;
        loadsAtRequest = sdk.LoadRequests().size();
    });
    StartAndWaitForLoads(false);
    EXPECT_EQ(requests, GetParam().requests);
    // Without a request the handler never ran and loadsAtRequest still holds 99, so there is
    // nothing to check.
    if (requests > 0) {
        EXPECT_EQ(loadsAtRequest, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(States, ConsentRelayTest,
                         ::testing::Values(ConsentCase{"unknown", Sdk::ConsentDialogState::Unknown, 0},
                                           ConsentCase{"applies", Sdk::ConsentDialogState::Applies, 1},
                                           ConsentCase{"does_not_apply", Sdk::ConsentDialogState::DoesNotApply, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Works without Init: consent can be recorded before the service has started.
TEST_F(AdvertisementTest, ConsentIsRecordedInTheSdk) {
    Advertisement::SetGDPRAccepted();
    EXPECT_TRUE(AdMediationSdk::Instance().HasUserConsent());
    EXPECT_TRUE(log.Contains("Set user consent to TRUE"));
}

// Measures the wait between a failure and the next request. Request i + 1 answers failure i, so
// eight requests give the seven waits 1, 2, 4, 8, 16, 32 and 32.
TEST_F(AdvertisementTest, FailedLoadsBackOffOneTwoFourUpToThirtyTwoSecondsAndASuccessResetsIt) {
    auto& sdk = AdMediationSdk::Instance();
    sdk.MutableSettings().FailLoads = true;
    const std::string& unit = TestAccount.RewardedAdUnitId;
    std::vector<double> failures;
    sdk.RewardedLoadFailed.Subscribe([&](const std::string&, const Sdk::AdErrorInfo&) {
        failures.push_back(Engine::Time::GameTime());
    });
    // Filters by ad unit, since interstitial loads fail and retry at the same time and would mix
    // into the count.
    auto requests = [&] {
        std::vector<double> times;
        for (const auto& r : sdk.LoadRequests())
            if (r.AdUnitIdentifier == unit) times.push_back(r.GameTime);
        return times;
    };
    StartAndWaitForLoads(false);
    // The waits add up to 95 seconds, which the limit must exceed.
    ASSERT_TRUE(RunUntil([&] { return requests().size() == 8; }, 60 * 200));

    // A retry can start only on a frame, so it may come up to one frame late. The small extra
    // absorbs rounding in the time sums.
    const double frame = 1.0 / 60.0 + 1e-6;
    const std::vector<double> expected = {1, 2, 4, 8, 16, 32, 32};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(requests()[i + 1] - failures[i], expected[i], frame) << "wait after failure " << i + 1;

    // The eighth load succeeds; a later failure starts again from one second.
    sdk.MutableSettings().FailLoads = false;
    // The eighth request is already under way when failing is switched off, so the setting has to
    // take effect on a pending load.
    ASSERT_TRUE(RunUntil([&] { return sdk.IsRewardedReady(unit); }));
    sdk.MutableSettings().FailLoads = true;
    Advertisement::ShowRewardedVideo(AdsPlacement::ShopRewardedVideo);
    display->current->Displayed();
    display->current->Close(); // the close requests a load, which fails
    // Taken before any frame runs, so the failure of the load requested by the close is sure to
    // raise the count.
    const std::size_t failuresBefore = failures.size();
    // Request nine comes from the close and request ten is its retry.
    ASSERT_TRUE(RunUntil([&] { return failures.size() > failuresBefore && requests().size() == 10; }, 600));
    // Index 9 is the tenth request. Without the reset the wait would be 32 seconds again instead
    // of one.
    EXPECT_NEAR(requests()[9] - failures.back(), 1.0, frame);
}

// Makes a load succeed while a retry is pending, then checks that the retry gives up once its wait
// ends.
TEST_F(AdvertisementTest, ARetryWhoseWaitEndsAfterASuccessRequestsNothing) {
    auto& sdk = AdMediationSdk::Instance();
    sdk.MutableSettings().FailLoads = true;
    const std::string& unit = TestAccount.RewardedAdUnitId;
    auto rewardedRequests = [&] {
        return std::count_if(sdk.LoadRequests().begin(), sdk.LoadRequests().end(),
                             [&](const auto& r) { return r.AdUnitIdentifier == unit; });
    };
    bool failed = false;
    sdk.RewardedLoadFailed.Subscribe([&](const std::string&, const Sdk::AdErrorInfo&) { failed = true; });
    StartAndWaitForLoads(false);
    ASSERT_TRUE(RunUntil([&] { return failed; })); // a retry now waits one second

    // Another load (as after a show) succeeds while the retry waits.
    sdk.MutableSettings().FailLoads = false;
    // Goes straight to the SDK, so Advertisement learns of this load only through the SDK's
    // events.
    sdk.LoadRewarded(unit);
    // The limit is shorter than the one-second retry wait, so the ad that gets ready must come
    // from the load above.
    ASSERT_TRUE(RunUntil([&] { return sdk.IsRewardedReady(unit); }, 30));
    RunFrames(3 * 60); // well past the retry's wait
    // The start-up load and the direct one. A retry that still fired would make it three.
    EXPECT_EQ(rewardedRequests(), 2);
}

struct RevenueCase {
    const char* name;
    double revenue;
    // Whether a purchase event must reach the cloud analytics.
    bool logged;
};

class AdRevenueTest : public AdvertisementTest, public ::testing::WithParamInterface<RevenueCase> {};

// Displaying the ad is enough to log its revenue; the ad is neither rewarded nor closed here.
TEST_P(AdRevenueTest, KnownRevenueGoesToTheCloudBridgeWithTheCountry) {
    auto& sdk = AdMediationSdk::Instance();
    sdk.MutableSettings().RevenuePerImpression = GetParam().revenue;
    StartAndWaitForLoads(true);
    // Waits for the connection first, so that the frames run after the display are enough for the
    // event to be logged.
    ASSERT_TRUE(RunPacedUntil([] { return AnalyticsSystems::CloudAnalyticsWrapper::Connected(); }));
    Advertisement::ShowRewardedVideo(AdsPlacement::ShopRewardedVideo);
    display->current->Displayed();
    RunFrames(30); // connected: the event needs no further check

    // Keeps the events whose first parameter is the rewarded unit, as others may have been logged.
    // Each logged event must have a string as its first parameter, or std::get throws.
    std::vector<Sdk::CloudAnalyticsSdk::LoggedEvent> purchases;
    for (const auto& e : Sdk::CloudAnalyticsSdk::Instance().LoggedEvents())
        if (std::get<std::string>(e.Parameters[0].Value) == TestAccount.RewardedAdUnitId) purchases.push_back(e);
    ASSERT_EQ(purchases.size(), GetParam().logged ? 1u : 0u);
    // A dropped revenue leaves no purchase to look into, so the index below would be out of range.
    if (!GetParam().logged) return;
    // Compared as a whole vector, so the order of the parameters and their value types count too.
    const std::vector<Sdk::CloudAnalyticsParameter> expected = {
        {"adUnitIdentifier", TestAccount.RewardedAdUnitId},
        {"currency", std::string("USD")},
        {"networkName", std::string("House")},
        {"value", GetParam().revenue},
        {"location", std::string("DE")},
    };
    EXPECT_EQ(purchases[0].Name, "purchase");
    EXPECT_EQ(purchases[0].Parameters, expected);
}

// Zero and -1 mark the border: a free impression is still known revenue, while a negative value
// means unknown and is dropped.
INSTANTIATE_TEST_SUITE_P(Revenues, AdRevenueTest,
                         ::testing::Values(RevenueCase{"zero_is_passed_on", 0.0, true},
                                           RevenueCase{"a_quarter_is_passed_on", 0.25, true},
                                           RevenueCase{"unknown_is_dropped", -1.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a refresh each second, three seconds pass without BannerShown while showing is not allowed.
// After SetCanShowBanner(true), two more refreshes raise it twice.
TEST_F(AdvertisementTest, TheBannerIsShownAgainOnReloadOnlyWhileAllowed) {
    auto& sdk = AdMediationSdk::Instance();
    sdk.MutableSettings().BannerRefreshSeconds = 1.0f;
    int shown = 0;
    Advertisement::BannerShown.Subscribe([&] { ++shown; });
    StartAndWaitForLoads(true);
    RunFrames(3 * 60);
    EXPECT_EQ(shown, 0);
    Advertisement::SetCanShowBanner(true);
    // Two refresh periods plus five frames of slack, so that the second reload has time to be
    // answered.
    RunFrames(2 * 60 + 5);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(sdk.IsBannerVisible(TestAccount.BannerAdUnitId));
}

// The display plays the ad unaided here, so the test only waits for the last status and checks the
// order.
TEST_F(AdvertisementTest, ASelfPlayingDisplayGrantsTheRewardBeforeTheClose) {
    AdMediationSdk::Instance().SetDisplay(nullptr); // the headless display
    StartAndWaitForLoads(true);
    rewarded.clear();
    Advertisement::ShowRewardedVideo(AdsPlacement::GlovesRewardedVideo);
    // Canceled ends the sequence, so by then Started and Watched must already be recorded.
    ASSERT_TRUE(RunUntil([this] { return Contains(rewarded, AdsStatus::Canceled); }, 10 * 60));
    EXPECT_EQ(WithoutAvailable(rewarded), (std::vector<AdsStatus>{AdsStatus::Started, AdsStatus::Watched, AdsStatus::Canceled}));
}

}  // namespace
}  // namespace Quorvane::AdsSystems
