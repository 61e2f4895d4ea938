// The gloves and rocket offers through taps: the first of each free, later ones for a watched
// video of the ad stand-in, nothing for a video closed early or missing, and the opener's close
// action once the popup is gone, whichever way it closed.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/Advertisement.h"
#include "game/ui/GlovesRewardPopup.h"
#include "game/ui/RocketRewardPopup.h"
#include "PopupFixture.h"

namespace Quorvane::UI {
namespace {

using AdsSystems::Advertisement;
using AdsSystems::AdsStatus;
using Model::GamePlace;
using Testing::TestAccount;

/// The two offers side by side: what opening one means and what it gives.
struct Offer {
    const char* name;
    BaseRewardedPopup& (*open)(Testing::PopupFixture&);
    std::int32_t Model::Player::*count;
    const char* given;
};

const Offer Offers[] = {
    {"gloves", [](Testing::PopupFixture& f) -> BaseRewardedPopup& { return f.Open<GlovesRewardPopup>(); },
     &Model::Player::GlovesCount, "gloves Pregame"},
    {"rocket", [](Testing::PopupFixture& f) -> BaseRewardedPopup& { return f.Open<RocketRewardPopup>(); },
     &Model::Player::RocketCount, "rocket Pregame"},
};

void PrintTo(const Offer& offer, std::ostream* out) { *out << offer.name; }

class RewardPopupTest : public Testing::PopupFixture, public ::testing::WithParamInterface<Offer> {
protected:
    /// Opens the offer before a match, as the session does, with a close action that counts.
    BaseRewardedPopup& OpenBeforeMatch() {
        BaseRewardedPopup& popup = GetParam().open(*this);
        popup.Setup(*meta, GamePlace::Pregame, [this] { ++matchesStarted; });
        Settle();
        return popup;
    }
    std::int32_t Count() const { return (*player).*(GetParam().count); }
    std::size_t Shows() const { return Sdk::AdMediationSdk::Instance().ShowRequests().size(); }
    /// The ad on screen, once the SDK has handed it over.
    Sdk::AdPlayback& Ad() {
        EXPECT_TRUE(app->RunUntil([this] { return display->current != nullptr; }, 30));
        return *display->current;
    }
    /// Frames for the stand-in to pass its callbacks on.
    void Deliver() { app->RunFrames(3); }

    int matchesStarted = 0;
};

TEST_P(RewardPopupTest, TheFirstIsFreeAndTheNextCostsAWatchedVideoPaidOnce) {
    StartAds();
    BaseRewardedPopup& first = OpenBeforeMatch();
    Engine::Ref<BaseRewardedPopup> firstRef(&first);
    EXPECT_FALSE(first.adVideoIcon->ActiveSelf()) << "the first one shows no video icon";
    TapOn(*first.getRewardedButton);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(meta->given, std::vector<std::string>{GetParam().given});
    EXPECT_EQ(Shows(), 0u) << "no video for the first one";
    EXPECT_FALSE(first.IsShow());
    EXPECT_EQ(matchesStarted, 0) << "the match starts when the popup is gone, not before";
    Settle();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(matchesStarted, 1);
    EXPECT_EQ(Reloaded().get()->*(GetParam().count), 1) << "kept in the store";

    // The second one asks for a video; the player closes it before the reward.
    BaseRewardedPopup& second = OpenBeforeMatch();
    Engine::Ref<BaseRewardedPopup> secondRef(&second);
    EXPECT_TRUE(second.adVideoIcon->ActiveSelf());
    TapOn(*second.getRewardedButton);
    EXPECT_FALSE(second.getRewardedButton->Interactable()) << "no second request while the first is on its way";
    ASSERT_EQ(Shows(), 1u);
    Sdk::AdPlayback& early = Ad();
    early.Displayed();
    Deliver();
    early.Close();
    Deliver();
    EXPECT_EQ(Count(), 1) << "nothing paid for a video closed early";
    EXPECT_TRUE(second.IsShow());
    EXPECT_TRUE(second.getRewardedButton->Interactable()) << "the player may try again";

    // The next attempt is watched to the end.
    ASSERT_TRUE(app->RunUntil([] { return Sdk::AdMediationSdk::Instance().IsRewardedReady(TestAccount.RewardedAdUnitId); }, 300));
    display->current.reset();
    TapOn(*second.getRewardedButton);
    Sdk::AdPlayback& watched = Ad();
    watched.Displayed();
    Deliver();
    watched.GrantReward();
    Deliver();
    watched.Close();
    Deliver();
    EXPECT_EQ(Count(), 2) << "paid once";
    EXPECT_EQ(meta->given.size(), 2u);
    EXPECT_FALSE(second.IsShow());
    Settle();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(matchesStarted, 2);
}

TEST_P(RewardPopupTest, WithNoVideoReadyTheButtonComesBackAndNothingIsPaid) {
    // The ad service never started: nothing is loaded, the show answers NotAvailable at once.
    ++((*player).*(GetParam().count));
    BaseRewardedPopup& popup = OpenBeforeMatch();
    TapOn(*popup.getRewardedButton);
    EXPECT_TRUE(popup.getRewardedButton->Interactable());
    EXPECT_TRUE(popup.IsShow());
    EXPECT_TRUE(meta->given.empty());
}

TEST_P(RewardPopupTest, ClosingTheOfferStartsTheMatchWithoutABoosterOnce) {
    BaseRewardedPopup& popup = OpenBeforeMatch();
    Engine::Ref<BaseRewardedPopup> ref(&popup);
    TapOn(*popup.closeButton);
    TapOn(*popup.closeButton);
    Settle();
    EXPECT_FALSE(ref);
    EXPECT_EQ(matchesStarted, 1);
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(meta->given.empty());
}

TEST_P(RewardPopupTest, OnlyTheVideoThePopupAskedForPays) {
    StartAds();
    ++((*player).*(GetParam().count));
    BaseRewardedPopup& popup = OpenBeforeMatch();
    // Another screen's video ends while the offer is open and untouched.
    Advertisement::OnRewardedVideo.Raise(AdsStatus::Watched);
    Advertisement::OnRewardedVideo.Raise(AdsStatus::Canceled);
    EXPECT_TRUE(meta->given.empty());
    EXPECT_TRUE(popup.IsShow());
    EXPECT_TRUE(popup.getRewardedButton->Interactable());
}

TEST_P(RewardPopupTest, FromTheMenuThereIsNoCloseActionAndThePlaceIsPassedOn) {
    BaseRewardedPopup& popup = GetParam().open(*this);
    popup.Setup(*meta, GamePlace::Menu, {});
    Settle();
    TapOn(*popup.getRewardedButton);
    Settle();
    ASSERT_EQ(meta->given.size(), 1u);
    EXPECT_EQ(meta->given[0], std::string(GetParam().name) + " Menu");
}

TEST_P(RewardPopupTest, AnOfferStillOpenWhenTheGameQuitsStartsNoMatch) {
    OpenBeforeMatch();
    app.reset();  // the scene goes with every object in it
    EXPECT_EQ(matchesStarted, 0);
}

INSTANTIATE_TEST_SUITE_P(Offers, RewardPopupTest, ::testing::ValuesIn(Offers),
                         [](const ::testing::TestParamInfo<Offer>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvane::UI
