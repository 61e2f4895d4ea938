/*
 * Runs the store on top of three things: the camera, the two sections and the player's saved data.
 * Setup must come first, since it supplies the references that the handlers use. Opening and
 * closing start with a camera request and go on only if the camera accepts it; UpdateStoreStatus
 * then tells the owner, handles the back key and shows or hides the controls. Taps and swipes go
 * to whichever section activeSection names, and the two shared buy buttons are refilled from that
 * section's packs and prices. Tokens of 0 mean that no subscription is held.
 */
#include "game/ui/StoreView.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SwipeDetector.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlacement.h"
#include "game/ads/Advertisement.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/MoveAroundCamera.h"
#include "game/core/Pinger.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/TrailVisual.h"
#include "game/core/Visual.h"
#include "game/ui/StoreSection.h"
#include "game/ui/common/ScreenController.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::UI {

namespace {

// Counts pack entries whose name is in the owned list. Owned skins of another pack do not add to
// the count, and null templates are never counted as owned.
int OwnedSkins(const std::vector<Engine::TemplatePtr>& pack, const std::vector<std::string>& owned) {
    return static_cast<int>(std::count_if(pack.begin(), pack.end(), [&](const Engine::TemplatePtr& skin) {
        return skin && std::find(owned.begin(), owned.end(), skin->Name()) != owned.end();
    }));
}

// Trails are matched by the name that TrailVisual derives from the configuration, so the saved
// list must hold names of that same form.
int OwnedTrails(const std::vector<Configuration::TrailConfig>& pack, const std::vector<std::string>& owned) {
    return static_cast<int>(std::count_if(pack.begin(), pack.end(), [&](const Configuration::TrailConfig& trail) {
        return std::find(owned.begin(), owned.end(), TrailVisual::NameOf(trail)) != owned.end();
    }));
}

/// Shown unless the pack is complete; pressable only with the price in hand.
void SetBuyButton(Engine::Button* button, Engine::Text* priceLabel, int owned, int packSize, int price, int coins) {
    if (priceLabel) priceLabel->SetText(std::to_string(price));
    if (!button) return;
    // An empty pack counts as complete, since 0 < 0 is false, and hides the button. With 3 of 4
    // owned it stays visible, and a balance equal to the price is enough to press it.
    button->GetGameObject().SetActive(owned < packSize);
    button->SetInteractable(coins >= price);
}

}  // namespace

// Buttons that the template leaves unset are skipped, so the handlers for the others still get
// registered.
void StoreView::Awake() {
    Common::BaseScreen::Awake();
    if (Engine::Button* b = closeStoreButton.Get()) AddOnEnableSubscription(b->OnClick, [this] { CloseStore(); });
    if (Engine::Button* b = openSkinsSection.Get()) AddOnEnableSubscription(b->OnClick, [this] { OpenSkinsSection(); });
    if (Engine::Button* b = openTrailsSection.Get())
        AddOnEnableSubscription(b->OnClick, [this] { OpenTrailsSection(); });
    if (Engine::Button* b = adButton.Get()) AddOnEnableSubscription(b->OnClick, [this] { AdButtonOnClick(); });
    if (Engine::Button* b = openSkinButton.Get())
        AddOnEnableSubscription(b->OnClick, [this] { OrdinaryVisualOnClick(); });
    if (Engine::Button* b = specialOfferButton.Get())
        AddOnEnableSubscription(b->OnClick, [this] { SpecialVisualOnClick(); });
}

void StoreView::Setup(Core::IMeta& metaValue, const Configuration::GameConfig& gameConfig,
                      Core::MoveAroundCamera& camera, std::function<void(bool)> onStoreOpenValue,
                      Engine::SwipeDetector* detector) {
    meta = &metaValue;
    config = &gameConfig;
    storeCamera = &camera;
    // Reset directly and not through UpdateStoreStatus, so a new visit does not report a closing
    // to onStoreOpen.
    storeOpen = false;

    if (StoreSection* skins = carSkinSection.Get(); skins && openSkinsSection)
        skins->Setup(metaValue, gameConfig, true, *openSkinsSection);
    if (StoreSection* trails = trailsSection.Get(); trails && openTrailsSection)
        trails->Setup(metaValue, gameConfig, false, *openTrailsSection);

    // Must run before swipeDetector is replaced: the token belongs to the old detector and could
    // not be removed through the new one.
    UnsubscribeSwipes();
    swipeDetector = detector;
    activeSection = carSkinSection;
    SubscribeSwipes();

    if (Engine::Text* prize = adPrizeLabel.Get()) prize->SetText("+" + std::to_string(gameConfig.RewardedVideoShopPrize()));
    onStoreOpen = std::move(onStoreOpenValue);
    if (Engine::GameObject* controls = generalElements.Get()) controls->SetActive(false);
    // Comes last because it reads meta, config and activeSection, which are all set above.
    CheckStoreButtons();
}

// Before the first Setup there is no detector, so this subscribes nothing and leaves the token at
// 0; Setup then makes the subscription itself.
void StoreView::OnEnable() {
    Common::BaseScreen::OnEnable();
    SubscribeSwipes();
}

void StoreView::OnDisable() {
    Common::BaseScreen::OnDisable();
    // A coin video that is still playing keeps its subscription: its reward must not be lost.
    UnsubscribeSwipes();
    RemoveBackHandler();
}

void StoreView::SubscribeSwipes() {
    // One subscription at most: a swipe pages once however often the view is enabled.
    if (swipeToken != 0) return;
    if (Engine::SwipeDetector* detector = swipeDetector.Get())
        swipeToken = detector->OnSwipe.Subscribe([this](Engine::SwipeDirection d) { OnSwipeDetected(d); });
}

void StoreView::UnsubscribeSwipes() {
    if (swipeToken != 0)
        if (Engine::SwipeDetector* detector = swipeDetector.Get()) detector->OnSwipe.Unsubscribe(swipeToken);
    // Cleared even when the detector no longer exists; a stale token would make SubscribeSwipes
    // return early for good.
    swipeToken = 0;
}

void StoreView::OpenStore() {
    Core::MoveAroundCamera* camera = storeCamera.Get();
    // GetCloser both asks for the motion and tells whether it was accepted. If it was not, the
    // visit is neither counted nor saved, and only the click and the button refresh follow.
    if (camera && camera->GetCloser()) {
        UpdateStoreStatus(true);
        storeOpen = true;
        Model::Player& player = meta->Player();
        ++player.ShopOpenCount;
        player.Save();
    }
    PlayClick();
    CheckStoreButtons();
}

void StoreView::UpdateStoreStatus(bool value) {
    // Repeated values stop here, so onStoreOpen hears changes only and the delayed showing is not
    // started twice for one opening.
    if (storeOpen == value) return;
    // Set before the callback, so that a listener asking IsStoreOpen already gets the new state.
    storeOpen = value;
    if (onStoreOpen) onStoreOpen(value);
    if (value)
        AddBackHandler();
    else
        RemoveBackHandler();
    if (!value) {
        if (Engine::GameObject* controls = generalElements.Get()) controls->SetActive(false);
        return;
    }
    StartRoutine(ShowStoreWithDelay());
    // The active section's logic is refreshed at once, without waiting for the routine's delay to
    // pass.
    if (StoreSection* section = activeSection.Get())
        if (UI::Visual* logic = section->Visual()) logic->UpdateSection();
}

// Waits out the camera's approach, or zero seconds without a configuration. The active section is
// read after the wait, so a switch made meanwhile decides which content appears.
Engine::Routine StoreView::ShowStoreWithDelay() {
    co_await Engine::WaitSeconds(config ? config->StoreCameraMotionDuration() : 0.0f);
    if (Engine::GameObject* content = rootObject.Get()) content->SetActive(true);
    if (Engine::GameObject* controls = generalElements.Get()) controls->SetActive(true);
    if (StoreSection* section = activeSection.Get()) section->SetActive(true);
    // The store's controls are the new screen for the keys.
    Engine::EventSystem::NewTopmostOnCurrent();
}

void StoreView::CloseStore() {
    // Checked before the camera is touched: while the player's car is steering the tap is dropped
    // entirely, without even a click.
    if (meta)
        if (Core::Car* car = meta->Game().PlayerCar(); car && car->IsSteering()) return;
    Core::MoveAroundCamera* camera = storeCamera.Get();
    if (camera && camera->MoveAway()) {
        UpdateStoreStatus(false);
        if (Engine::GameObject* controls = generalElements.Get()) controls->SetActive(false);
        // Both sections are deactivated, not just the active one, so neither content stays shown
        // and both tabs go to their unselected look.
        if (StoreSection* skins = carSkinSection.Get()) skins->SetActive(false);
        if (StoreSection* trails = trailsSection.Get()) trails->SetActive(false);
        storeOpen = false;
        activeSection = carSkinSection;
    }
    PlayClick();
}

void StoreView::OpenSkinsSection() {
    if (StoreSection* skins = carSkinSection.Get()) ActivateSection(*skins, 0);
}

void StoreView::OpenTrailsSection() {
    if (StoreSection* trails = trailsSection.Get()) ActivateSection(*trails, 1);
}

// Switches the tab, the content and the camera together. The old section is hidden before the new
// one is shown; if the player taps the tab that is already active, both are the same object, and
// the reverse order would leave its content hidden.
void StoreView::ActivateSection(StoreSection& newSection, int coefficient) {
    PlayClick();
    if (StoreSection* old = activeSection.Get()) old->SetActive(false);
    activeSection = &newSection;
    newSection.SetActive(true);
    // The coefficient is 0 for skins and 1 for trails, as passed by the two open methods.
    if (Core::MoveAroundCamera* camera = storeCamera.Get()) StartRoutine(camera->LerpPosition(coefficient));
    if (UI::Visual* logic = newSection.Visual()) logic->UpdateSection();
    // The buy buttons are shared by the sections, so their prices and visibility must be
    // recomputed after activeSection changes.
    CheckStoreButtons();
}

// The purchase is left to the active section's logic; a section without one ignores the tap.
void StoreView::OrdinaryVisualOnClick() {
    if (StoreSection* section = activeSection.Get())
        if (UI::Visual* logic = section->Visual()) logic->TryToPurchaseOrdinaryVisual();
}

void StoreView::SpecialVisualOnClick() {
    if (StoreSection* section = activeSection.Get())
        if (UI::Visual* logic = section->Visual()) logic->TryToPurchaseSpecialVisual();
}

void StoreView::CheckStoreButtons() {
    if (StoreSection* section = activeSection.Get()) UpdateButtons(*section);
}

void StoreView::UpdateButtons(StoreSection& section) {
    if (!meta || !config) return;
    // Only the view's own two sections may drive the shared buttons; for another section they keep
    // their state.
    if (&section != carSkinSection.Get() && &section != trailsSection.Get()) return;
    const Model::Player& player = meta->Player();
    const int coins = player.SoftMoney();
    // Both packs of a section are checked against one owned list, and each pack has its own price.
    // With 150 coins and prices of 100 and 200, the first button can be pressed and the second is
    // greyed out.
    if (section.shopType == ShopType::CAR_SKINS) {
        SetBuyButton(openSkinButton.Get(), ordinaryPriceLabel.Get(), OwnedSkins(config->OrdinarySkins(), player.OpenSkins),
                     static_cast<int>(config->OrdinarySkins().size()), config->OpenCarSkinPrice(), coins);
        SetBuyButton(specialOfferButton.Get(), specialPriceLabel.Get(), OwnedSkins(config->ChristmasSkins(), player.OpenSkins),
                     static_cast<int>(config->ChristmasSkins().size()), config->OpenCarChristmasSkinPrice(), coins);
    } else if (section.shopType == ShopType::CAR_TRAILS) {
        SetBuyButton(openSkinButton.Get(), ordinaryPriceLabel.Get(), OwnedTrails(config->Trails(), player.OpenTrails),
                     static_cast<int>(config->Trails().size()), config->OpenCarTrailPrice(), coins);
        SetBuyButton(specialOfferButton.Get(), specialPriceLabel.Get(), OwnedTrails(config->ChristmasTrails(), player.OpenTrails),
                     static_cast<int>(config->ChristmasTrails().size()), config->OpenCarChristmasTrailPrice(), coins);
    }
}

// The callback may run later than the tap, so it holds a Ref and looks the view up again instead
// of capturing this.
void StoreView::AdButtonOnClick() {
    Engine::Ref<StoreView> self(this);
    Core::Pinger::InvokeOrShowNoInternetPopup([self] {
        StoreView* view = self.Get();
        if (!view) return;
        // Stays disabled until a final status arrives, so a second video cannot be requested from
        // this button meanwhile.
        if (Engine::Button* button = view->adButton.Get()) button->SetInteractable(false);
        view->UnsubscribeRewardedVideo();
        // Subscribed before the video is requested, so that a status reported during the call
        // itself is heard. The earlier subscription is dropped first, otherwise one video could
        // pay twice.
        view->rewardedVideoToken = AdsSystems::Advertisement::OnRewardedVideo.Subscribe(
            [self](AdsSystems::AdsStatus status) {
                if (StoreView* v = self.Get()) v->AdvertisementOnOnRewardedVideo(status);
            });
        AdsSystems::Advertisement::ShowRewardedVideo(AdsSystems::AdsPlacement::ShopRewardedVideo);
        PlayClick();
    });
}

// Final statuses end the subscription and enable the button again; the others leave both as they
// are and wait for the next report.
void StoreView::AdvertisementOnOnRewardedVideo(AdsSystems::AdsStatus status) {
    using AdsSystems::AdsStatus;
    switch (status) {
    case AdsStatus::Watched: {
        // Dropped before paying, so a repeated Watched report finds no listener and the prize is
        // added once per video.
        UnsubscribeRewardedVideo();
        if (Engine::Button* button = adButton.Get()) button->SetInteractable(true);
        Model::Player& player = meta->Player();
        ++player.ShopRewardedVideosWatched;
        player.SetSoftMoney(player.SoftMoney() + config->RewardedVideoShopPrize());
        if (auto* sound = Core::SoundManager::Instance()) sound->CollectCoins();
        // Saved after both the video count and the balance have changed, so the two are stored
        // together.
        player.Save();
        return;
    }
    case AdsStatus::NotAvailable:
    case AdsStatus::FailedToStart:
    case AdsStatus::Canceled:
        UnsubscribeRewardedVideo();
        if (Engine::Button* button = adButton.Get()) button->SetInteractable(true);
        return;
    case AdsStatus::Available:
    case AdsStatus::Started:
    case AdsStatus::Clicked:
        return;
    }
    // Each listed status returns above, so only a value outside them gets here.
    throw std::out_of_range("status");
}

// Harmless to call with nothing subscribed, which lets both the request and the final statuses use
// it freely.
void StoreView::UnsubscribeRewardedVideo() {
    if (rewardedVideoToken != 0) AdsSystems::Advertisement::OnRewardedVideo.Unsubscribe(rewardedVideoToken);
    rewardedVideoToken = 0;
}

void StoreView::AddBackHandler() {
    if (backHandlerToken != 0) return;
    // The handler checks the state at the moment of the key press and returns false if the view is
    // gone, closed or inactive, so that the key is not taken by a store nobody sees.
    backHandlerToken = Engine::EventSystem::AddBackHandler([self = Engine::Ref<StoreView>(this)] {
        StoreView* view = self.Get();
        if (!view || !view->storeOpen || !view->IsActiveAndEnabled()) return false;
        // A popup over the store takes the back key first.
        if (auto* screens = Common::ScreenController::Instance(); screens && screens->TopmostPopup()) return false;
        // The key counts as handled even if CloseStore does not close, for example while the car
        // is steering.
        view->CloseStore();
        return true;
    });
}

void StoreView::RemoveBackHandler() {
    if (backHandlerToken == 0) return;
    Engine::EventSystem::RemoveBackHandler(backHandlerToken);
    backHandlerToken = 0;
}

// Looks up the active section at each swipe, so one subscription serves both grids and needs no
// change when the section is switched.
void StoreView::OnSwipeDetected(Engine::SwipeDirection direction) {
    if (StoreSection* section = activeSection.Get())
        if (SwipeView* grid = section->swipeView.Get()) grid->SwipePage(direction);
}

void StoreView::PlayClick() {
    if (auto* sound = Core::SoundManager::Instance()) sound->PlayClick();
}

}  // namespace Quorvane::UI
