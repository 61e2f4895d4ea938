/*
 * Drives the real store screen through opening, closing and the rewarded coin video, and checks
 * the store, the cameras and the saved profile together. The first tests follow one cycle: the
 * camera approaches, the controls appear on arrival, and closing hides them and sends the camera
 * back. The video tests add a scripted ad display, so the test itself decides when an ad pays and
 * when it closes. Much of the work spans several frames, so the checks come after `RunFrames`,
 * `RunUntil` or `Settle`. A close tap is ignored while the car steers, which fixes the order of
 * steps in tests that visit the trails.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/Advertisement.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/MoveAroundCamera.h"
#include "game/core/Pinger.h"
#include "game/sdk/AdDisplay.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/services/ServicesTestSupport.h"
#include "game/store/StoreFixture.h"
#include "game/ui/Cell.h"
#include "game/ui/ShopSkinCell.h"
#include "game/ui/StoreSection.h"
#include "game/ui/StoreView.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::Testing {
namespace {

// Covers two openings around one close, so that state left by the first visit (section, tab sizes,
// cell models) can be compared with what the second one shows.
TEST_F(StoreScreenTest, OpeningMovesTheCameraInAndShowsTheControlsWhenItArrives) {
    Build();
    // Taken before the store opens: this is the resting place the camera has to return to after
    // closing.
    const glm::vec3 far = storeCamera->GetTransform().Position();
    storeView->OpenStore();
    EXPECT_TRUE(storeView->IsStoreOpen());
    EXPECT_EQ(menuNotifications, std::vector<bool>{true}) << "the menu hides its own controls at once";
    EXPECT_TRUE(storeCamera->GettingCloser());
    app->RunFrames(10);
    EXPECT_FALSE(storeView->generalElements->ActiveInHierarchy()) << "nothing shows while the camera moves";
    storeView->OpenStore();  // a second tap during the approach only clicks
    ASSERT_TRUE(app->RunUntil([this] { return storeView->generalElements->ActiveInHierarchy(); }, 600));
    Settle();
    // `OpenStore` was called twice, yet the count is 1: the call made during the approach is not
    // counted as an opening.
    EXPECT_EQ(profile->ShopOpenCount, 1);
    EXPECT_EQ(StoredProfile()["ShopOpenCount"], 1);
    EXPECT_TRUE(SkinsGrid().GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(TrailsGrid().GetGameObject().ActiveInHierarchy());
    EXPECT_LT(glm::distance(storeCamera->GetTransform().Position(), game->PlayerTransform()->Position()),
              glm::distance(far, game->PlayerTransform()->Position()));

    // Trails, then close: the camera goes back and the next opening starts with the skins.
    const Engine::GameObject* firstModel = SkinCell(0).CarModel();
    // The pointer is kept to compare with the cell's model after reopening, so a null here would
    // make that last check meaningless.
    ASSERT_NE(firstModel, nullptr);
    Tap(ButtonNamed("openTrailsSection"));
    Settle();
    EXPECT_EQ(storeView->ActiveSection(), storeView->trailsSection.Get());
    EXPECT_TRUE(TrailsGrid().GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(SkinsGrid().GetGameObject().ActiveInHierarchy());
    // A close tap has no effect while the car is steering, so the test waits for that to end, for
    // at most 1200 frames, before it closes.
    ASSERT_TRUE(app->RunUntil([this] { return !game->PlayerCar()->IsSteering(); }, 1200));
    CloseStore();
    EXPECT_FALSE(storeView->IsStoreOpen());
    EXPECT_EQ(menuNotifications, (std::vector<bool>{true, false}));
    EXPECT_FALSE(storeView->generalElements->ActiveInHierarchy());
    EXPECT_FALSE(TrailsGrid().GetGameObject().ActiveInHierarchy());
    // The camera only has to come within 0.05 units of its starting point; an exact match is not
    // required.
    EXPECT_NEAR(glm::distance(storeCamera->GetTransform().Position(), far), 0.0f, 0.05f);

    OpenStore();
    EXPECT_EQ(profile->ShopOpenCount, 2);
    EXPECT_EQ(storeView->ActiveSection(), storeView->carSkinSection.Get());
    EXPECT_TRUE(SkinsGrid().GetGameObject().ActiveInHierarchy());
    // The store was closed on the trails tab, so these sizes show that reopening resets the tabs
    // as well as the section: skins takes the active width and trails the inactive one.
    const glm::vec2 tab = storeView->openSkinsSection->GetRectTransform()->Size();
    EXPECT_NEAR(tab.x, config->ActiveSize().x, 0.5f);
    EXPECT_NEAR(storeView->openTrailsSection->GetRectTransform()->Size().x, config->InactiveSize().x, 0.5f);
    EXPECT_EQ(SkinCell(0).CarModel(), firstModel) << "a filled cell keeps its first model";
}

// The same close button is tapped twice, once while the car steers and once after it has stopped.
// Only the second tap closes the store.
TEST_F(StoreScreenTest, ACloseTapDuringTheTrailPreviewIsIgnored) {
    Build([](Model::Player& p) { p.OpenTrails = {"TrailDefault", "TrailFire"}; });
    OpenStore();
    Tap(ButtonNamed("openTrailsSection"));
    Settle();
    // Index 1 is the second owned trail, `TrailFire`. An owned cell is needed here, because
    // equipping its trail is what sets the car steering.
    Tap(CellButton(TrailsGrid(), 1));
    ASSERT_TRUE(game->PlayerCar()->IsSteering());
    Tap(ButtonNamed("closeStoreButton"));
    EXPECT_TRUE(storeView->IsStoreOpen());
    EXPECT_FALSE(storeCamera->MovingAway());
    ASSERT_TRUE(app->RunUntil([this] { return !game->PlayerCar()->IsSteering(); }, 1200));
    CloseStore();
    EXPECT_FALSE(storeView->IsStoreOpen());
}

TEST_F(StoreScreenTest, TheBackKeyClosesTheOpenStoreOnly) {
    Build();
    // With the store still closed the key must not start the camera's approach.
    PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(storeCamera->GettingCloser());
    OpenStore();
    PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(storeView->IsStoreOpen());
    EXPECT_TRUE(storeCamera->MovingAway());
    // The controls are already hidden while the camera is still on its way back.
    EXPECT_FALSE(storeView->generalElements->ActiveInHierarchy());
}

/// Shows the ads the test tells it to.
class ScriptedDisplay final : public Sdk::AdDisplay {
public:
    // Only keeps the ad. Nothing is paid or closed until the test calls `GrantReward` or `Close`
    // on it.
    void Present(std::shared_ptr<Sdk::AdPlayback> ad) override { current = std::move(ad); }
    // Null until the first `Present`, which is how the offline test sees that no ad was started.
    std::shared_ptr<Sdk::AdPlayback> current;
};

class StoreVideoTest : public StoreScreenTest {
protected:
    // Call after `Build`, since it runs frames on `app`. The zero delays and the display are set
    // before `Init`, and the wait ends once a rewarded ad is ready. A failed assertion in here
    // leaves only this helper, not the calling test.
    void StartAds() {
        AdsSystems::Advertisement::Configure(TestAccount);
        auto& sdk = Sdk::AdMediationSdk::Instance();
        sdk.MutableSettings().InitializationSeconds = 0.0f;
        sdk.MutableSettings().LoadSeconds = 0.0f;
        sdk.SetDisplay(display);
        AdsSystems::Advertisement::Init();
        ASSERT_TRUE(app->RunUntil([&] { return sdk.IsRewardedReady(TestAccount.RewardedAdUnitId); }, 600));
    }
    std::shared_ptr<ScriptedDisplay> display = std::make_shared<ScriptedDisplay>();
};

TEST_F(StoreVideoTest, TheCoinVideoPaysAndTheSpecialPackBecomesAffordable) {
    // Ten coins short of the special skin price, so the button starts greyed out and a single
    // video prize has to make up the difference.
    Build([this](Model::Player& p) { p.SetSoftMoney(config->OpenCarChristmasSkinPrice() - 10); });
    StartAds();
    Core::Pinger::isConnected = true;
    OpenStore();
    ASSERT_FALSE(SpecialButton().Interactable());
    const int coins = profile->SoftMoney();

    Tap(VideoButton());
    EXPECT_FALSE(VideoButton().Interactable()) << "one video at a time";
    ASSERT_TRUE(display->current);
    ASSERT_TRUE(display->current->Displayed());
    // Frames pass with the ad on screen and no reward granted, to show that merely displaying it
    // pays nothing.
    app->RunFrames(2);
    EXPECT_EQ(profile->SoftMoney(), coins);
    ASSERT_TRUE(display->current->GrantReward());
    ASSERT_TRUE(display->current->Close());
    // Gives the store a few frames to take in the result before the coins and buttons are read.
    app->RunFrames(3);

    EXPECT_EQ(profile->SoftMoney(), coins + config->RewardedVideoShopPrize());
    EXPECT_EQ(profile->ShopRewardedVideosWatched, 1);
    EXPECT_EQ(StoredProfile()["softMoney"], coins + config->RewardedVideoShopPrize());
    EXPECT_TRUE(VideoButton().Interactable());
    EXPECT_TRUE(SpecialButton().Interactable());

    // A video that is closed early pays nothing and frees the button again.
    Tap(VideoButton());
    ASSERT_TRUE(display->current && display->current->Displayed());
    // `Close` without `GrantReward` is the early exit: the balance stays at the first prize.
    ASSERT_TRUE(display->current->Close());
    app->RunFrames(3);
    EXPECT_EQ(profile->SoftMoney(), coins + config->RewardedVideoShopPrize());
    EXPECT_TRUE(VideoButton().Interactable());
}

TEST_F(StoreVideoTest, OfflineTheVideoWaitsForTheConnection) {
    Build();
    StartAds();
    Core::Pinger::isConnected = false;
    std::function<void()> held;
    Core::Pinger::SetNoInternetPopupOpener([&](std::function<void()> action) { held = std::move(action); });
    OpenStore();
    Tap(VideoButton());
    ASSERT_TRUE(held) << "the no-connection popup holds the video";
    EXPECT_TRUE(VideoButton().Interactable());
    EXPECT_FALSE(display->current);
    // Runs the action the popup was given. It starts the video, although the test has not set
    // `isConnected` back to true.
    held();
    app->RunFrames(2);
    EXPECT_FALSE(VideoButton().Interactable());
    EXPECT_TRUE(display->current);
}

}  // namespace
}  // namespace Quorvane::Testing
