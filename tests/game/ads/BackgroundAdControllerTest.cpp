/*
 * Checks when BackgroundAdController lets an interstitial show, and the texts that AdsExtensions
 * gives for ad types, statuses and placements. The controller listens to the static Advertisement
 * events, so the tests raise statuses on them directly, with no ad played. PacingTest steps game
 * time by exact quarter seconds, which lets the tests probe the very edge of the cooldown. Idle
 * time is fed separately, through the argument of Update. The text tests need no application and
 * call the conversion functions alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/Time.h"
#include "engine/input/Input.h"
#include "game/ads/AdsExtensions.h"
#include "game/ads/Advertisement.h"
#include "game/ads/BackgroundAdController.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::AdsSystems {
namespace {

using Testing::AdReports;

/// Frames of exactly a quarter second, so that game times are exact binary sums.
class PacingTest : public Testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Four frames a second make a step of 0.25, which binary floating point holds exactly.
        // Sixtieths would add rounding errors and break the equality checks.
        App().SetTargetFrameRate(4);
    }
    // Runs whole frames up to the given time, which must be a multiple of 0.25 and not lie in the
    // past. For 160.1 the loop would stop at 160.25 and the check below would fail.
    void RunToGameTime(double seconds) {
        while (Engine::Time::GameTime() < seconds) App().RunFrame();
        ASSERT_EQ(Engine::Time::GameTime(), seconds);
    }
};

TEST_F(PacingTest, BeforeAnyAdHasEndedAnInterstitialMayShowWhateverTheCooldown) {
    // Each pass builds a fresh controller that has heard of no ad. Even a cooldown of a billion
    // seconds must not block it, so "no ad yet" cannot be treated as an ad at time zero.
    for (float cooldown : {0.0f, 60.0f, 1.0e9f}) {
        BackgroundAdController controller(30.0f, cooldown);
        EXPECT_TRUE(controller.CanShowInterstitial()) << cooldown;
    }
}

// Names the event to raise on, the status to raise, and whether the cooldown must start again.
struct CooldownCase {
    const char* name;
    bool rewarded;
    AdsStatus status;
    bool restartsCooldown;
};

class CooldownTest : public PacingTest, public ::testing::WithParamInterface<CooldownCase> {};

// Raises one status at 100 s with a 60 s cooldown. If it restarts the cooldown, the controller
// refuses at 100 and still at 160, and allows again at 160.25, so the elapsed time must be greater
// than the cooldown, not equal to it. Other statuses leave it allowed throughout.
TEST_P(CooldownTest, AClosedOrRewardedAdRestartsTheCooldownAndNothingElseDoes) {
    const CooldownCase& c = GetParam();
    BackgroundAdController controller(30.0f, 60.0f);
    RunToGameTime(100.0);
    (c.rewarded ? Advertisement::OnRewardedVideo : Advertisement::OnInterstitial).Raise(c.status);
    EXPECT_EQ(controller.CanShowInterstitial(), !c.restartsCooldown);
    RunToGameTime(160.0);
    EXPECT_EQ(controller.CanShowInterstitial(), !c.restartsCooldown) << "still cooling down at exactly 160 s";
    RunToGameTime(160.25);
    EXPECT_TRUE(controller.CanShowInterstitial());
}

// Watched and Canceled both restart the cooldown for rewarded ads, so a reward counts even before
// the close arrives.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CooldownTest,
    ::testing::Values(CooldownCase{"interstitial_closed", false, AdsStatus::Canceled, true},
                      CooldownCase{"rewarded_closed_in_the_store", true, AdsStatus::Canceled, true},
                      CooldownCase{"rewarded_watched", true, AdsStatus::Watched, true},
                      CooldownCase{"failed_to_start", false, AdsStatus::FailedToStart, false},
                      CooldownCase{"not_available", true, AdsStatus::NotAvailable, false},
                      CooldownCase{"available", false, AdsStatus::Available, false},
                      CooldownCase{"started", false, AdsStatus::Started, false},
                      CooldownCase{"clicked", true, AdsStatus::Clicked, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The exception leaves the controller's handler and passes through Raise to the caller, where the
// test catches it.
TEST_F(PacingTest, AStatusOutsideItsTableIsAnErrorNamingStatus) {
    BackgroundAdController controller(30.0f, 60.0f);
    try {
        Advertisement::OnInterstitial.Raise(static_cast<AdsStatus>(7));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        // The quotes are part of the search, so the message must give the parameter name and not
        // just use the word.
        EXPECT_NE(std::string(e.what()).find("'status'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("7"), std::string::npos) << e.what();
    }
}

TEST_F(PacingTest, AControllerThatIsGoneHearsNoMoreAds) {
    { BackgroundAdController controller(30.0f, 60.0f); }
    Advertisement::OnInterstitial.Raise(AdsStatus::Canceled); // would touch a dead controller
    // The fixture subscribes nothing itself, so a count of zero shows that the destructor removed
    // the controller's handler.
    EXPECT_EQ(Advertisement::OnInterstitial.Count(), 0);
}

// The idle limit is 5 s and the cooldown is 0, so idle time alone decides. No ad is loaded, hence
// an attempt to show one answers NotAvailable, and asked counts those answers.
TEST_F(PacingTest, TheInactivityTickShowsAnInterstitialOnceThePlayerIdledLongEnough) {
    BackgroundAdController controller(5.0f, 0.0f);
    int asked = 0;
    Advertisement::OnInterstitial.Subscribe([&](AdsStatus s) { asked += s == AdsStatus::NotAvailable; });
    RunToGameTime(1.0);
    controller.Update(4.0f);
    Engine::Input::InjectKey(Engine::KeyCode::Space, true);
    App().RunFrame(); // the key goes down in this frame
    // Without the key press the idle time would be 4 + 2 = 6 s, over the limit. The press starts
    // it again, and these 2 s count towards the new idle time.
    controller.Update(2.0f);
    EXPECT_EQ(asked, 0) << "a key press starts the idle time again";
    // Moves past the frame of the key press; otherwise the next Update would see the key go down
    // again and restart the idle time.
    App().RunFrame();
    // 2 + 3.5 = 5.5 s is over the limit, so one interstitial is asked for.
    controller.Update(3.5f);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(AdReports(), std::vector<std::string>{"video_ads_available not_available after_player_inactivity"});
    controller.Pause();
    // 100 s would be far over the limit, so a silent result can only be due to the pause.
    controller.Update(100.0f);
    EXPECT_EQ(asked, 1) << "paused";
}

struct TextCase {
    const char* text;
    // A view, not a copy: the conversion runs when the table is built and the test reads the text
    // later, so the text must outlive the call.
    std::string_view actual;
};

class AdTextsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(AdTextsTest, IsSpelledExactly) { EXPECT_EQ(GetParam().actual, GetParam().text); }

// The cases get no names of their own. "banner" is the text of both a type and a placement, and
// gtest requires unique names within a suite.
INSTANTIATE_TEST_SUITE_P(
    Tables, AdTextsTest,
    ::testing::Values(TextCase{"rewarded", AdsExtensions::ToAdsParamString(AdsType::Rewarded)},
                      TextCase{"interstitial", AdsExtensions::ToAdsParamString(AdsType::Interstitial)},
                      TextCase{"banner", AdsExtensions::ToAdsParamString(AdsType::Banner)},
                      TextCase{"not_available", AdsExtensions::ToAdsParamString(AdsStatus::NotAvailable)},
                      TextCase{"success", AdsExtensions::ToAdsParamString(AdsStatus::Available)},
                      TextCase{"start", AdsExtensions::ToAdsParamString(AdsStatus::Started)},
                      TextCase{"failed", AdsExtensions::ToAdsParamString(AdsStatus::FailedToStart)},
                      TextCase{"cancel", AdsExtensions::ToAdsParamString(AdsStatus::Canceled)},
                      TextCase{"click", AdsExtensions::ToAdsParamString(AdsStatus::Clicked)},
                      TextCase{"watch", AdsExtensions::ToAdsParamString(AdsStatus::Watched)},
                      TextCase{"after_player_inactivity", AdsExtensions::ToAdsParamString(AdsPlacement::Inactivity)},
                      TextCase{"after_match_complete",
                               AdsExtensions::ToAdsParamString(AdsPlacement::AfterMatchInterstitial)},
                      TextCase{"after_math_get_money",
                               AdsExtensions::ToAdsParamString(AdsPlacement::AfterMatchRewardedVideo)},
                      TextCase{"shop_get_money", AdsExtensions::ToAdsParamString(AdsPlacement::ShopRewardedVideo)},
                      TextCase{"get_gloves_booster", AdsExtensions::ToAdsParamString(AdsPlacement::GlovesRewardedVideo)},
                      TextCase{"get_rockets_booster",
                               AdsExtensions::ToAdsParamString(AdsPlacement::RocketRewardedVideo)},
                      TextCase{"banner", AdsExtensions::ToAdsParamString(AdsPlacement::Banner)}));

TEST(AdTextsErrorTest, AValueOutsideItsTableNamesCodeAndTheValue) {
    // Runs the call and returns the error text. A call that does not throw gives "no error", which
    // then shows up in the failed comparison.
    auto message = [](auto f) -> std::string {
        try {
            f();
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        return "no error";
    };
    // Pins the full wording once; the checks below look only for the parameter name and the value.
    EXPECT_EQ(message([] { AdsExtensions::ToAdsParamString(static_cast<AdsType>(3)); }),
              "Specified argument was out of the range of valid values. (Parameter 'code') Actual value was 3.");
    EXPECT_NE(message([] { AdsExtensions::ToAdsParamString(static_cast<AdsStatus>(-1)); }).find("'code') Actual value was -1"),
              std::string::npos);
    EXPECT_NE(message([] { AdsExtensions::ToAdsParamString(static_cast<AdsPlacement>(7)); }).find("'code') Actual value was 7"),
              std::string::npos);
}

}  // namespace
}  // namespace Quorvane::AdsSystems
