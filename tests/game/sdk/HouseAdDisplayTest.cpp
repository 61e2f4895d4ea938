// The ad stand-in's house ads, through the SDK as the game uses it and through real taps: what
// the player sees when, and which callbacks the SDK reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/PointerFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/HouseAdDisplay.h"
#include "game/sdk/HouseAdView.h"
#include "game/sdk/HouseBanner.h"

namespace Quorvane::Sdk {
namespace {

using Journal = std::vector<std::string>;

// Gives the centre in screen coordinates, the ones `Tap` takes. A rectangle at X 100 with width 80
// gives 140.
glm::vec2 Middle(Engine::RectTransform& rect) {
    const Engine::Rect2D b = rect.ScreenBounds();
    return {b.X + b.Width * 0.5f, b.Y + b.Height * 0.5f};
}

// Connects the SDK to a real scene with pointer input. `SetUp` brings the SDK to its initialized
// state, `ShowOne` puts one ad on screen, and the tests compare `heard` with the callbacks they
// expect, in order.
class HouseAdDisplayTest : public Engine::PointerFixture {
public:
    static constexpr const char* Unit = "0123456789abcdef";

    void SetUp() override {
        PointerFixture::SetUp();
        AdMediationSdk& sdk = sdk_();
        // The SDK is one instance shared by all tests, so it is reset before the settings and
        // subscriptions of this test go in.
        sdk.Reset();
        AdMediationStandInSettings settings;
        settings.InitializationSeconds = 0.1f;
        settings.LoadSeconds = 0.1f;
        // At 60 frames a second the rewarded countdown takes 120 frames and the interstitial's 60;
        // the frame counts in the tests are chosen around these.
        settings.RewardedSeconds = 2.0f;
        settings.InterstitialSeconds = 1.0f;
        sdk.SetSettings(settings);
        sdk.SetSdkKey("key");
        sdk.RewardedDisplayed.Subscribe([this](auto&, auto&) { heard.push_back("displayed"); });
        sdk.RewardedClicked.Subscribe([this](auto&, auto&) { heard.push_back("clicked"); });
        sdk.RewardedRewardReceived.Subscribe([this](auto&, auto&, auto&) { heard.push_back("reward"); });
        sdk.RewardedHidden.Subscribe([this](auto&, auto&) { heard.push_back("hidden"); });
        // Interstitials write the same words as rewarded ads, so the journal alone does not tell
        // the formats apart. Each test shows one format.
        sdk.InterstitialDisplayed.Subscribe([this](auto&, auto&) { heard.push_back("displayed"); });
        sdk.InterstitialHidden.Subscribe([this](auto&, auto&) { heard.push_back("hidden"); });
        sdk.Initialize();
        app->RunUntil([&] { return sdk.IsInitialized(); }, 60);
    }
    void TearDown() override {
        sdk_().Reset();
        PointerFixture::TearDown();
    }
    static AdMediationSdk& sdk_() { return AdMediationSdk::Instance(); }

    /// Loads and shows one ad of the format, and runs until it is on screen.
    HouseAdView& ShowOne(AdFormat format, bool autoClose = false) {
        // The display has to be set before the show call. `autoClose` makes the ad close itself,
        // with no tap from the test.
        sdk_().SetDisplay(std::make_shared<HouseAdDisplay>(autoClose));
        if (format == AdFormat::Rewarded) {
            sdk_().LoadRewarded(Unit);
            // Loading takes game time, so frames must run until the ad is ready before it can be
            // shown.
            app->RunUntil([&] { return sdk_().IsRewardedReady(Unit); }, 60);
            sdk_().ShowRewarded(Unit);
        } else {
            sdk_().LoadInterstitial(Unit);
            app->RunUntil([&] { return sdk_().IsInterstitialReady(Unit); }, 60);
            sdk_().ShowInterstitial(Unit);
        }
        app->RunFrames(2);
        Engine::GameObject* object = TheScene().Find("House ad");
        // Throws because an ASSERT needs a function returning void, and this one must return a
        // view. The thrown error fails the test.
        if (!object) throw std::runtime_error("no house ad on screen");
        return *object->GetComponent<HouseAdView>();
    }

    Journal heard;
};

TEST_F(HouseAdDisplayTest, ARewardedVideoPaysAtTheEndOfItsCountdownAndClosesOnlyThen) {
    HouseAdView& view = ShowOne(AdFormat::Rewarded);
    // Follows the view without keeping it alive, so it turns false once the view is destroyed,
    // when the plain reference may no longer be used.
    Engine::Ref<HouseAdView> ref(&view);
    EXPECT_EQ(heard, (Journal{"displayed"}));
    EXPECT_FALSE(view.CloseShown());
    // Measured while the button is still hidden, so the same point can be tapped both during the
    // countdown and after it.
    const glm::vec2 corner = Middle(*view.CloseButton()->GetRectTransform());

    Tap(corner);  // where the close button will be: the countdown is there now
    Key(Engine::KeyCode::Escape);
    Tap(Middle(*view.ClickTarget()->GetRectTransform()));
    app->RunFrames(2);
    EXPECT_EQ(heard, (Journal{"displayed", "clicked"})) << "no early close, by tap or by the back key";

    // The full two seconds again, on top of the frames already run, so the countdown is surely
    // over. The reward arrives here, before the close, and does not depend on it.
    app->RunFrames(120);
    EXPECT_TRUE(view.CloseShown());
    EXPECT_EQ(heard, (Journal{"displayed", "clicked", "reward"}));
    Tap(corner);
    app->RunFrames(2);
    EXPECT_EQ(heard, (Journal{"displayed", "clicked", "reward", "hidden"}));
    EXPECT_FALSE(ref) << "the view is gone";
    EXPECT_EQ(sdk_().CurrentAd(), nullptr);
}

TEST_F(HouseAdDisplayTest, AnInterstitialGrantsNothingAndTheBackKeyClosesItOnceItMay) {
    HouseAdView& view = ShowOne(AdFormat::Interstitial);
    // A little over the one-second countdown, which takes 60 frames.
    app->RunFrames(70);
    ASSERT_TRUE(view.CloseShown());
    Key(Engine::KeyCode::Escape);
    app->RunFrames(2);
    EXPECT_EQ(heard, (Journal{"displayed", "hidden"}));
}

TEST_F(HouseAdDisplayTest, TheAutopilotsAdsCloseThemselvesWithARealTap) {
    ShowOne(AdFormat::Rewarded, true);
    // 120 frames of countdown and 20 more for the ad to close itself. The reward must still come
    // before the close.
    app->RunFrames(140);
    EXPECT_EQ(heard, (Journal{"displayed", "reward", "hidden"}));
    EXPECT_EQ(TheScene().Find("House ad"), nullptr);
}

TEST_F(HouseAdDisplayTest, NothingUnderAFullScreenAdTakesATap) {
    // The button spans 1080 by 1920, so all three taps below would land on it if the ad let them
    // through.
    Engine::Button& under = MakeButton(canvas->GetGameObject(), "Menu button", {540, 960}, {1080, 1920});
    int presses = 0;
    under.OnClick.Subscribe([&] { ++presses; });
    ShowOne(AdFormat::Interstitial);
    for (glm::vec2 p : {glm::vec2(100, 100), glm::vec2(540, 1200), glm::vec2(1000, 1800)}) Tap(p);
    EXPECT_EQ(presses, 0);
}

TEST_F(HouseAdDisplayTest, TheBannerIsAStripAtTheBottomOfTheSafeArea) {
    // The area runs from 90 to 1830. Its lower edge is the 90, which is where the strip must
    // begin.
    Engine::Input::SetSafeArea({0.0f, 90.0f, 1080.0f, 1740.0f});
    sdk_().SetDisplay(std::make_shared<HouseAdDisplay>());
    sdk_().CreateBanner(Unit, BannerPosition::BottomCenter);
    sdk_().ShowBanner(Unit);
    sdk_().ShowBanner(Unit);  // asked again after a match: still one banner
    app->RunFrame();
    HouseBanner* banner = HouseBanner::Find(TheScene());
    ASSERT_NE(banner, nullptr);
    auto* strip = banner->GetTransform().Find("Safe area/Strip")->GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Rect2D bounds = strip->ScreenBounds();
    EXPECT_FLOAT_EQ(bounds.Y, 90.0f);
    EXPECT_FLOAT_EQ(bounds.Height, HouseBanner::HeightUnits);
    EXPECT_FLOAT_EQ(bounds.Width, 1080.0f);
    int banners = 0;
    // `Find` returns one banner even if there were two, so the root objects are counted to show
    // that the second `ShowBanner` added none.
    for (Engine::GameObject* root : TheScene().RootObjects()) banners += root->GetComponent<HouseBanner>() ? 1 : 0;
    EXPECT_EQ(banners, 1);
}

}  // namespace
}  // namespace Quorvane::Sdk
