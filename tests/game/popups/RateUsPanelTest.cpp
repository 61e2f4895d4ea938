// The rating prompt through taps on its stars, its rate button and its close controls: what each
// answer reports, what it stores in the profile, and when the game's store page opens.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "game/common/DateTime.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/ui/RateUsPanel.h"
#include "PopupFixture.h"

namespace Quorvane::UI {
namespace {

using ::Quorvane::Common::DateTime;

// A web address, so a top rating gets as far as the recorded openings; the last test swaps in a
// link of another scheme.
constexpr const char* StorePage = "https://example.com/quorvane/store";

class RateUsPanelTest : public Testing::PopupFixture {
protected:
    // The link is set on the class, not on a panel, so it has to be in place before one is rated
    // and replaced afterwards, or it would carry over into later tests. The due flag starts true
    // so that a rating can be seen to clear it.
    void SetUp() override {
        PopupFixture::SetUp();
        RateUsPanel::SetStorePageLink(StorePage);
        player->IsNeedsToShowRateUs = true;
    }
    void TearDown() override {
        RateUsPanel::SetStorePageLink("");
        PopupFixture::TearDown();
    }
    // Waits out the opening animation, because taps are aimed at where a button's rectangle is on
    // the screen at that moment.
    RateUsPanel& OpenPanel() {
        RateUsPanel& panel = Open<RateUsPanel>();
        panel.Setup(*meta, *config);
        Settle();
        return panel;
    }
    /// The "rate_result" of every "rate_us" event reported so far.
    static std::vector<int> RateReports() {
        std::vector<int> out;
        for (const auto& event : Sdk::AnalyticsSdk::Instance().ReportedEvents()) {
            if (event.Name != "rate_us") continue;
            const auto* result = event.Parameters.Find("rate_result");
            // An event without a result is kept as -1, which no expected list contains, so it
            // fails the comparison instead of vanishing. The show reason is checked here too, for
            // each caller of this helper.
            out.push_back(result ? std::get<std::int32_t>(*result) : -1);
            const auto* reason = event.Parameters.Find("show_reason");
            EXPECT_TRUE(reason && std::get<std::string>(*reason) == "WinGameAfterSomeTime");
        }
        return out;
    }
};

/// An answer: the stars tapped in turn (1 is the lowest), then rate or close.
struct Answer {
    const char* name;
    // Empty when the panel is closed with no star touched.
    std::vector<int> stars;
    bool rate;
    // Zero for a close, even after a star was chosen.
    int reported;
    bool storeOpened;
};

// Each row runs on a fresh panel but on the same profile, analytics and recorded links, so those
// are reset first. The stars are tapped, the panel is rated or closed, and the outcome is then
// read from the reported events, the stored profile and the opened links.
TEST_F(RateUsPanelTest, EachAnswerIsReportedCountedAndStoredAsItSays) {
    const Answer answers[] = {
        {"three stars", {3}, true, 3, false},
        {"five stars", {5}, true, 5, true},
        {"five, then two", {5, 2}, true, 2, false},
        {"two, then five", {2, 5}, true, 5, true},
        {"closed after choosing", {4}, false, 0, false},
        {"closed at once", {}, false, 0, false},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        player->IsRateUsCompleted = false;
        player->IsNeedsToShowRateUs = true;
        player->DeclineRateUsCounter = 0;
        player->LastDeclineRateUsTime.clear();
        // Saved as well as reset: the checks below read the profile back from the store, where the
        // previous row's answer would otherwise remain.
        player->Save();
        Engine::UrlOpener::ClearRecorded();
        Sdk::AnalyticsSdk::Instance().Reset();

        RateUsPanel& panel = OpenPanel();
        // Turns false once the panel is destroyed, which lets the closing be checked without
        // touching the panel itself.
        Engine::Ref<RateUsPanel> ref(&panel);
        // Stars count from 1 and the buttons from 0, so {5, 2} taps index 4 and then index 1. The
        // last tap decides: two gold stars, a current rate of 2 and no store page.
        for (int star : answer.stars) TapOn(*panel.starsButtons[static_cast<std::size_t>(star - 1)]);
        // Skipped when no star was tapped, since back() on an empty vector is undefined.
        if (!answer.stars.empty()) {
            // Stars up to the last one chosen are gold, the rest plain.
            for (std::size_t i = 0; i < panel.starsButtons.size(); ++i)
                EXPECT_EQ(panel.starsButtons[i]->GetComponent<Engine::Image>()->Sprite(),
                          static_cast<int>(i) < answer.stars.back() ? panel.goldStar : panel.baseStar);
            EXPECT_EQ(panel.CurrentRate(), answer.stars.back());
        }
        // Taken just before the tap, as the reference for the decline time checked below.
        const DateTime before = DateTime::Now();
        TapOn(answer.rate ? *panel.rateButton : *panel.closeButton);
        Settle();
        EXPECT_FALSE(ref) << "the panel closes either way";

        // Comparing the whole list also proves that there was exactly one report. Closing after
        // choosing four stars gives {0}, not {4}.
        EXPECT_EQ(RateReports(), std::vector<int>{answer.reported});
        // Loaded anew from the store, so a value changed only in memory would not pass.
        const std::unique_ptr<Model::Player> stored = Reloaded();
        EXPECT_EQ(stored->IsRateUsCompleted, answer.rate);
        EXPECT_EQ(stored->DeclineRateUsCounter, answer.rate ? 0 : 1);
        EXPECT_EQ(player->IsNeedsToShowRateUs, !answer.rate) << "a decline leaves the due flag to the session";
        if (answer.rate) {
            EXPECT_TRUE(stored->LastDeclineRateUsTime.empty());
        } else {
            // The local time of the decline, as the decimal text of its date code.
            const std::optional<DateTime> stamp = DateTime::TryFromBinary(std::stoll(stored->LastDeclineRateUsTime));
            // Must stop the test here, because the next lines dereference the optional.
            ASSERT_TRUE(stamp.has_value());
            EXPECT_EQ(stamp->Kind(), ::Quorvane::Common::DateTimeKind::Local);
            // A few seconds of slack cover the time between reading the clock and the panel
            // stamping the decline.
            EXPECT_LE(std::abs(std::chrono::duration_cast<std::chrono::seconds>(*stamp - before).count()), 5);
        }
        // Of these answers only those ending on five stars open the page, and they open it once.
        // Two then five does, five then two does not.
        EXPECT_EQ(Engine::UrlOpener::Recorded(),
                  answer.storeOpened ? std::vector<std::string>{StorePage} : std::vector<std::string>{});
    }
}

// Rating without a star must leave the panel open, report nothing and store nothing. The same
// button then has to work once a star is chosen, so the refused press may not use up the answer.
TEST_F(RateUsPanelTest, RatePressedBeforeAnyStarOnlyShowsTheHint) {
    RateUsPanel& panel = OpenPanel();
    EXPECT_FALSE(panel.selectStarsTextObject->ActiveSelf());
    TapOn(*panel.rateButton);
    EXPECT_TRUE(panel.selectStarsTextObject->ActiveSelf());
    // And where it can be read: under no star and not under the rate button.
    const Engine::Rect2D hint =
        panel.selectStarsTextObject->GetComponent<Engine::RectTransform>()->ScreenBounds();
    // Two rectangles are apart when one lies wholly beyond the other on at least one axis; edges
    // that merely touch count as apart.
    const auto apart = [&](const Engine::Button& b) {
        const Engine::Rect2D r = b.GetRectTransform()->ScreenBounds();
        return hint.Y >= r.YMax() || hint.YMax() <= r.Y || hint.X >= r.XMax() || hint.XMax() <= r.X;
    };
    EXPECT_TRUE(apart(*panel.rateButton));
    for (const auto& star : panel.starsButtons) EXPECT_TRUE(apart(*star));
    EXPECT_TRUE(panel.IsShow());
    EXPECT_TRUE(RateReports().empty());
    EXPECT_FALSE(Reloaded()->IsRateUsCompleted);
    EXPECT_EQ(panel.rateButton->TargetGraphic->GetColor(), panel.rateButtonDisabledColor);

    // The first star is enough to give the rate button its normal colours back, and the next press
    // reports a rate of 1.
    TapOn(*panel.starsButtons[0]);
    EXPECT_EQ(panel.rateButton->TargetGraphic->GetColor(), panel.rateButtonBaseColor);
    EXPECT_EQ(panel.rateButtonBaseText->GetColor(), panel.rateButtonBaseTexColor);
    TapOn(*panel.rateButton);
    EXPECT_EQ(RateReports(), std::vector<int>{1});
    EXPECT_TRUE(ClickPlaying());
}

// Whichever control is tapped first settles the answer. Rated first, the result is one report of
// 3, no decline and a completed rating; closed first, it is one report of 0, one decline and no
// completed rating.
TEST_F(RateUsPanelTest, TappingAgainWhileThePanelClosesCountsNothingMore) {
    struct Case {
        const char* name;
        bool rateFirst;
    };
    for (const Case c : {Case{"rated, then close and rate again", true}, Case{"closed, then rate and close again", false}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves the rating completed, so the profile and the reports are cleared
        // before the second.
        player->DeclineRateUsCounter = 0;
        player->IsRateUsCompleted = false;
        Sdk::AnalyticsSdk::Instance().Reset();
        RateUsPanel& panel = OpenPanel();
        TapOn(*panel.starsButtons[2]);
        TapOn(c.rateFirst ? *panel.rateButton : *panel.closeButton);
        // The closing animation is still running: the buttons are still there to be hit.
        TapOn(*panel.closeButton);
        // No Settle between these taps: each one needs the panel alive to find its button's place
        // on the screen. Only after the last is the animation left to finish.
        TapOn(*panel.rateButton);
        TapOn(*panel.closeAreaButton);
        Settle();
        EXPECT_EQ(RateReports(), std::vector<int>{c.rateFirst ? 3 : 0});
        EXPECT_EQ(player->DeclineRateUsCounter, c.rateFirst ? 0 : 1);
        EXPECT_EQ(player->IsRateUsCompleted, c.rateFirst);
    }
}

// Replaces the link set by the fixture before the panel opens. Five stars would normally open the
// page; here the opener logs a warning and records nothing, yet the report and the completed flag
// must be there all the same.
TEST_F(RateUsPanelTest, AStorePageThatIsNoWebAddressIsRefusedAndTheRatingStillCounts) {
    RateUsPanel::SetStorePageLink("market://details?id=quorvane");
    RateUsPanel& panel = OpenPanel();
    TapOn(*panel.starsButtons[4]);
    TapOn(*panel.rateButton);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "Refused to open \"market://details?id=quorvane\""));
    EXPECT_TRUE(Engine::UrlOpener::Recorded().empty());
    EXPECT_EQ(RateReports(), std::vector<int>{5});
    EXPECT_TRUE(Reloaded()->IsRateUsCompleted);
}

}  // namespace
}  // namespace Quorvane::UI
