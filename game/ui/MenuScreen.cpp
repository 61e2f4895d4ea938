/*
 * Connects the menu's buttons and views to one session. `Awake` binds the taps, `OnEnable` makes
 * the callback for the store, and `Setup` then takes the session and config, fills the views and
 * subscribes to the money, gloves and rocket events. Those events redraw the coin counter, the
 * store's buttons and the two offers until `OnDisable` drops them. The play, gloves and rocket
 * taps go through the connectivity gate, while settings and daily missions open their popups
 * directly.
 */
#include "game/ui/MenuScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SwipeDetector.h"
#include "engine/ui/Text.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/Pinger.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/ui/DailyMissionsPanel.h"
#include "game/ui/GlovesRewardPopup.h"
#include "game/ui/MissionsTimeLeft.h"
#include "game/ui/RateUsPanel.h"
#include "game/ui/RocketRewardPopup.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/StoreSection.h"
#include "game/ui/StoreView.h"
#include "game/ui/TotalCoins.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::UI {

namespace {

void PlayClick() {
    if (Core::SoundManager* sound = Core::SoundManager::Instance()) sound->PlayClick();
}

// A null object is skipped, and so is one already in the wanted state, so the update methods can
// call this freely.
void SetActive(Engine::GameObject* object, bool value) {
    if (object && object->ActiveSelf() != value) object->SetActive(value);
}

/// A popup made by the scene's screen controller, or null (logged) in a scene without one.
template <typename T>
T* ShowPopup() {
    Common::ScreenController* controller = Common::ScreenController::Instance();
    if (controller == nullptr) {
        Engine::Log::Error("The menu has no screen controller to open a popup with");
        return nullptr;
    }
    return controller->ShowPopup<T>();
}

// Turns an empty reference into a null object, which `SetActive` accepts, so callers need no check
// of their own.
template <typename T>
Engine::GameObject* ObjectOf(const Engine::Ref<T>& ref) {
    T* component = ref.Get();
    return component ? &component->GetGameObject() : nullptr;
}

}  // namespace

void MenuScreen::Awake() {
    BaseScreen::Awake();
    AddOnEnableSubscription(playButton->OnClick, [this] { PlayButtonOnClick(); });
    AddOnEnableSubscription(storeButton->OnClick, [this] { OpenStore(); });
    AddOnEnableSubscription(glovesButton->OnClick, [this] { GetBoosterButtonOnClick(); });
    AddOnEnableSubscription(rocketButton->OnClick, [this] { GetRocketButtonOnClick(); });
    AddOnEnableSubscription(settingButton->OnClick, [this] { SettingButtonOnClick(); });
    AddOnEnableSubscription(dailyMissionsButton->OnClick, [this] { DailyMissionsButtonOnClick(); });
}

void MenuScreen::OnEnable() {
    BaseScreen::OnEnable();
    // `Setup` passes this function to the store, so the screen must be enabled before `Setup`
    // runs, or the store gets an empty one.
    onStoreOpen = [this](bool value) { OnStoreOpen(value); };
}

void MenuScreen::OnDisable() {
    BaseScreen::OnDisable();
    Unsubscribe();
    onStoreOpen = nullptr;
}

void MenuScreen::Unsubscribe() {
    // `Setup` stores the session before it subscribes, so without a session there is nothing to
    // drop.
    if (!meta) return;
    if (softMoneyToken) meta->Player().OnSoftMoneyChanged.Unsubscribe(softMoneyToken);
    if (glovesToken) meta->Game().PlayerGotGloves.Unsubscribe(glovesToken);
    if (rocketToken) meta->Game().PlayerGotRocket.Unsubscribe(rocketToken);
    // A token of 0 means no subscription. Clearing them lets `OnDisable` and a later `Setup` both
    // call this without unsubscribing twice.
    softMoneyToken = glovesToken = rocketToken = 0;
}

void MenuScreen::Setup(Core::IMeta& sessionMeta, const Configuration::GameConfig& gameConfig,
                       Core::MoveAroundCamera& storeCamera, const Configuration::LevelInfo& currentBlockInfo,
                       const Configuration::LevelInfo& nextBlockInfo) {
    // A second Setup on the same visit must not leave the first one's subscriptions behind.
    Unsubscribe();
    // Replaced only after `Unsubscribe`, which needs the old session to reach the events it was
    // subscribed to.
    meta = &sessionMeta;
    config = &gameConfig;
    Model::Player& player = meta->Player();
    if (TotalCoins* coins = totalCoins.Get()) {
        coins->Setup(gameConfig);
        // Sets the starting amount directly; later changes go through `Recount` and a bounce in
        // `PlayerOnSoftMoneyChanged`.
        coins->SetCoinsAmount(player.SoftMoney());
    }
    if (StoreView* store = storeView.Get())
        store->Setup(sessionMeta, gameConfig, storeCamera, onStoreOpen, swipeDetector.Get());
    softMoneyToken = player.OnSoftMoneyChanged.Subscribe([this](std::int32_t value) { PlayerOnSoftMoneyChanged(value); });
    if (player.IsNeedsToShowRateUs)
        if (RateUsPanel* rateUs = ShowPopup<RateUsPanel>()) rateUs->Setup(*meta, gameConfig);
    // The events below only report later changes, so the first state of both offers is worked out
    // here.
    UpdateGlovesButtonVisibility();
    UpdateRocketButtonVisibility();
    glovesToken = meta->Game().PlayerGotGloves.Subscribe([this] { UpdateGlovesButtonVisibility(); });
    rocketToken = meta->Game().PlayerGotRocket.Subscribe([this] { UpdateRocketButtonVisibility(); });
    // Needs `meta` and `config` set above; without them it would return with the strip unfilled.
    SetupLevelsView(currentBlockInfo.LevelIcon, nextBlockInfo.LevelIcon);
}

void MenuScreen::SetupLevelsView(const std::string& currentBlockSprite, const std::string& nextBlockSprite) {
    if (!meta || !config) return;
    if (Engine::Image* image = currentLevelImage.Get()) image->SetSprite(currentBlockSprite);
    if (Engine::Image* image = nextLevelImage.Get()) image->SetSprite(nextBlockSprite);
    if (Engine::Text* label = levelLabel.Get()) label->SetText(config->LevelLabelText());
    const int n = config->MaxLevelsInStage();
    const int level = meta->Player().CurrentLevel;
    // Levels count from 1, hence the shift by one before dividing. With 5 levels in a block, level
    // 5 gives 4 / 5 + 1 = block 1, and level 6 gives 5 / 5 + 1 = block 2. `n` must not be 0.
    if (Engine::Text* number = currentLevelText.Get()) number->SetText(std::to_string((level - 1) / n + 1));
    // The number of levels already passed in this block, which is also the index of the current
    // level's dot. With `n` 5, level 7 gives 6 % 5 = 1: dot 0 is reached, dot 1 is next and the
    // others are not reached.
    const int k = (level - 1) % n;
    for (int i = 0; i < static_cast<int>(levelsImages.size()); ++i)
        if (Engine::Image* dot = levelsImages[static_cast<std::size_t>(i)].Get())
            dot->SetColor(i < k ? reachedLevelColor : nonReachedLevelColor);
    // Keeps the last line from indexing past the strip. With 3 dots and `k` 4, the loop has
    // already painted all three as reached, and the strip is left that way.
    if (k >= static_cast<int>(levelsImages.size())) {
        Engine::Log::Error("The level strip has {} dots, too few for level {} of a block of {}", levelsImages.size(),
                           k + 1, n);
        return;
    }
    // Must follow the loop, which has just painted this dot as not reached.
    if (Engine::Image* dot = levelsImages[static_cast<std::size_t>(k)].Get()) dot->SetColor(nextLevelColor);
}

void MenuScreen::PlayerOnSoftMoneyChanged(std::int32_t value) {
    if (TotalCoins* coins = totalCoins.Get()) {
        coins->Recount(value);
        coins->Bounce();
    }
    // A new balance can change what the player can afford, so the store's buttons are checked
    // again.
    if (StoreView* store = storeView.Get()) store->CheckStoreButtons();
}

void MenuScreen::UpdateGlovesButtonVisibility() {
    if (!meta) return;
    // The button and its badge follow separate answers from the session, so the badge is kept up
    // to date even while the button is hidden.
    SetActive(ObjectOf(glovesButton), meta->ShouldShowGlovesRewarded());
    SetActive(glovesVideoBadge.Get(), meta->ShowAdForGloves());
}

void MenuScreen::UpdateRocketButtonVisibility() {
    if (!meta) return;
    SetActive(ObjectOf(rocketButton), meta->ShouldShowRocketRewarded());
    SetActive(rocketVideoBadge.Get(), meta->ShowAdForRocket());
}

// `value` is true when the store opens. The menu's own parts take the opposite state, and the
// swipe detector takes the same one.
void MenuScreen::OnStoreOpen(bool value) {
    SetActive(tapToPlayHintLabel.Get(), !value);
    SetActive(ObjectOf(storeButton), !value);
    SetActive(levelsPanel.Get(), !value);
    SetActive(ObjectOf(boostersParent), !value);
    // The play area stays under the store, where a tap only clicks; the keys pass it by, so that
    // the focus never lands on a button nobody can see.
    if (Engine::Button* play = playButton.Get()) play->Navigable = !value;
    if (Engine::SwipeDetector* swipes = swipeDetector.Get()) swipes->SetEnabled(value);
}

bool MenuScreen::IsStoreOpen() const {
    const StoreView* store = storeView.Get();
    // A menu without a store counts as closed, so the play button still starts a game.
    return store && store->IsStoreOpen();
}

void MenuScreen::PlayButtonOnClick() {
    if (!IsStoreOpen() && meta) {
        // The session pointer is copied so that the action does not depend on this screen:
        // offline, the popup may hold it until a check succeeds. The session must outlive the held
        // action.
        Core::IMeta* session = meta;
        Core::Pinger::InvokeOrShowNoInternetPopup([session] { session->StartGame(); });
    }
    // Sounds on each tap, including when the store covers the button or the connection is missing.
    PlayClick();
}

void MenuScreen::OpenStore() {
    if (StoreView* store = storeView.Get()) {
        // Returning right after this keeps the click below from sounding a second time.
        store->OpenStore();  // with its own click
        return;
    }
    PlayClick();
    Engine::Log::Info("The store is not in this build");
}

void MenuScreen::GetBoosterButtonOnClick() {
    Core::IMeta* session = meta;
    if (session == nullptr) return;
    Core::Pinger::InvokeOrShowNoInternetPopup([session] {
        // Inside the action, so the click is heard when the offer opens and not when the gate
        // holds the action back.
        PlayClick();
        if (GlovesRewardPopup* popup = ShowPopup<GlovesRewardPopup>()) popup->Setup(*session, Model::GamePlace::Menu, {});
    });
}

void MenuScreen::GetRocketButtonOnClick() {
    Core::IMeta* session = meta;
    if (session == nullptr) return;
    Core::Pinger::InvokeOrShowNoInternetPopup([session] {
        PlayClick();
        if (RocketRewardPopup* popup = ShowPopup<RocketRewardPopup>()) popup->Setup(*session, Model::GamePlace::Menu, {});
    });
}

void MenuScreen::SettingButtonOnClick() {
    // Comes before the checks, so the tap is heard even if no popup can be opened.
    PlayClick();
    if (!meta || !config) return;
    Core::SoundSettings* sound = meta->Sound();
    if (sound == nullptr) {
        Engine::Log::Error("The session has no sound settings for the settings popup");
        return;
    }
    if (SettingsPopup* popup = ShowPopup<SettingsPopup>()) popup->Setup(*meta, *config, *sound);
}

void MenuScreen::DailyMissionsButtonOnClick() {
    PlayClick();
    OpenDailyMissionsSilent();
}

void MenuScreen::OpenDailyMissionsSilent() {
    if (!meta || !config) return;
    // Worked out once, at opening. It can be zero or negative when the day is over, and is passed
    // on unclamped.
    const float timeLeft = MissionsTimeLeft::SecondsLeft(meta->Player().MissionsIssueDate(), ::Quorvane::Common::DateTime::Now());
    if (DailyMissionsPanel* panel = ShowPopup<DailyMissionsPanel>()) panel->Setup(*meta, *config, timeLeft);
}

}  // namespace Quorvane::UI
