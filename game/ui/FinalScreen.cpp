/*
 * Runs the end of a match for the player: Setup fills the screen, starts the delayed skip button
 * and subscribes to the race results and the coin balance, which keep the table and the counter
 * current. Skip, continue and watch again all leave through GoToMenuButton. The video button
 * instead asks for a rewarded video, whose outcome returns through a static event and may pay
 * coins. The first two subscriptions end when the screen is disabled, but the video's has its own
 * token and lasts until an outcome ends it.
 */
#include "game/ui/FinalScreen.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlacement.h"
#include "game/ads/Advertisement.h"
#include "game/configuration/GameConfig.h"
#include "game/core/IGame.h"
#include "game/core/IMeta.h"
#include "game/core/Pinger.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/replay/ReplayArchive.h"
#include "game/ui/RacersTable.h"
#include "game/ui/TotalCoins.h"

namespace Quorvane::UI {

using AdsSystems::AdsStatus;

namespace {
// Accepts null, so optional objects of the template need no check at the call, and leaves an
// object alone when it is already in the wanted state.
void SetActive(Engine::GameObject* object, bool value) {
    if (object && object->ActiveSelf() != value) object->SetActive(value);
}
Core::SoundManager* Sound() { return Core::SoundManager::Instance(); }
}  // namespace

void FinalScreen::Awake() {
    BaseScreen::Awake();
    AddOnEnableSubscription(skipAdButton->OnClick, [this] { SkipAdButtonOnClick(); });
    AddOnEnableSubscription(continueButton->OnClick, [this] { ContinueButtonOnClick(); });
    AddOnEnableSubscription(showAdButton->OnClick, [this] { ShowAdButtonOnClick(); });
    // The three buttons above are used unchecked and must be set by the template; only this one
    // may be absent.
    if (Engine::Button* watch = watchAgainButton.Get())
        AddOnEnableSubscription(watch->OnClick, [this] { WatchAgainButtonOnClick(); });
}

void FinalScreen::Setup(Core::IMeta& sessionMeta, Core::IGame& match, const Configuration::GameConfig& gameConfig,
                        std::int32_t place, const std::vector<RacerInfo>& racers) {
    // Must come before the pointers below change: the old tokens belong to the previous match and
    // player and could not be removed through the new ones.
    Unsubscribe();
    meta = &sessionMeta;
    game = &match;
    config = &gameConfig;
    playerPlace = place;
    const Replay::ReplayArchive* archive = Replay::ReplayArchive::Find(GetScene());
    SetActive(watchAgainGO.Get(), archive && archive->CanWatch());
    Model::Player& player = meta->Player();
    if (TotalCoins* coins = totalCoins.Get()) {
        coins->Setup(gameConfig);
        coins->SetCoinsAmount(player.SoftMoney());
    }
    if (RacersTable* table = racersTable.Get()) table->Setup(racers, place);
    if (Engine::Text* text = congratsText.Get()) text->SetText(gameConfig.GetCongratsText(place));
    if (Engine::Text* text = videoPrizeText.Get()) text->SetText("+" + std::to_string(gameConfig.RewardedVideoPrize()));

    SetActive(showAd.Get(), true);
    SetActive(continueButtonGO.Get(), false);
    SetActive(skipAd.Get(), false);
    // Cleared before the routine starts, because the routine reads it after its wait to decide
    // whether the skip button may appear.
    advertisementShown = false;
    StartRoutine(ShowSkipAdWithDelay());

    if (Core::SoundManager* sound = Sound()) {
        if (place == 1)
            sound->PlayWinScreen();
        else
            sound->PlayLooseScreen();
    }
    // The table and the counter already show the current values, so these handlers only bring
    // later changes. Their tokens are kept for Unsubscribe, as both capture this.
    raceResultsToken = game->UpdateRaceResults.Subscribe([this](const std::vector<RacerInfo>& rows) { OnUpdateRaceResults(rows); });
    softMoneyToken = player.OnSoftMoneyChanged.Subscribe([this](std::int32_t value) { PlayerOnSoftMoneyChanged(value); });
}

void FinalScreen::OnDisable() {
    BaseScreen::OnDisable();
    // The video's outcome is still listened for: a reward that arrives after the screen was
    // left is still paid.
    Unsubscribe();
}

// A token of 0 means not subscribed, so calling this twice, or before the first Setup, does
// nothing. It leaves rewardedToken alone on purpose, for the late reward described in OnDisable.
void FinalScreen::Unsubscribe() {
    if (game && raceResultsToken) game->UpdateRaceResults.Unsubscribe(raceResultsToken);
    if (meta && softMoneyToken) meta->Player().OnSoftMoneyChanged.Unsubscribe(softMoneyToken);
    raceResultsToken = softMoneyToken = 0;
}

Engine::Routine FinalScreen::ShowSkipAdWithDelay() {
    co_await Engine::WaitSeconds(config ? config->SkipAdDelay() : 0.0f);
    // Checked after the wait, not before. With a delay of 3 seconds and the video button pressed
    // after 1, the skip button stays hidden at 3 because continue has taken its place.
    if (!advertisementShown) SetActive(skipAd.Get(), true);
}

void FinalScreen::SkipAdButtonOnClick() { GoToMenuButton(); }

void FinalScreen::WatchAgainButtonOnClick() {
    // Leaving the match completes its replay; then it plays.
    GoToMenuButton();
    if (Replay::ReplayArchive* archive = Replay::ReplayArchive::Find(GetScene())) archive->WatchLast();
}

void FinalScreen::ContinueButtonOnClick() { GoToMenuButton(); }

void FinalScreen::GoToMenuButton() {
    if (game) game->FinishGameForBots();
    if (meta) meta->GoToMenu();
    if (Core::SoundManager* sound = Sound()) sound->PlayClick();
}

// All the work sits in the action handed to the pinger: if that is not run, the offer stays up and
// no video is asked for.
void FinalScreen::ShowAdButtonOnClick() {
    Core::Pinger::InvokeOrShowNoInternetPopup([this] {
        if (Core::SoundManager* sound = Sound()) sound->PlayClick();
        SetActive(showAd.Get(), false);
        SetActive(skipAd.Get(), false);
        SetActive(continueButtonGO.Get(), true);
        advertisementShown = true;
        // Drops the handler of an earlier request first, since two live handlers would pay one
        // watched video twice.
        if (rewardedToken) AdsSystems::Advertisement::OnRewardedVideo.Unsubscribe(rewardedToken);
        rewardedToken = AdsSystems::Advertisement::OnRewardedVideo.Subscribe([this](AdsStatus status) { OnRewardedVideo(status); });
        // Asked for only after subscribing, so an outcome reported during this very call is not
        // missed.
        AdsSystems::Advertisement::ShowRewardedVideo(AdsSystems::AdsPlacement::AfterMatchRewardedVideo);
    });
}

// Watched pays and stops listening; the three failures stop listening without paying. Available,
// Started and Clicked are not outcomes, so the subscription stays for the one still to come.
void FinalScreen::OnRewardedVideo(AdsStatus status) {
    switch (status) {
    case AdsStatus::Watched: {
        if (!meta || !config) break;
        Model::Player& player = meta->Player();
        // The count and the balance both change before Save, so they are stored together.
        player.BattleRewardedVideosWatched += 1;
        player.SetSoftMoney(player.SoftMoney() + config->RewardedVideoPrize());
        player.Save();
        // The plate shows the whole gain of the match, while the balance above grows by the
        // video's coins alone. With 100 for the place and 50 for the video, the plate reads 150
        // and the balance rises by 50.
        if (RacersTable* table = racersTable.Get())
            table->UpdatePlayerPlateCoins(config->GetMoneyPrize(playerPlace) + config->RewardedVideoPrize());
        if (Core::SoundManager* sound = Sound()) sound->CollectCoins();
        RewardedAdClosed();
        break;
    }
    case AdsStatus::NotAvailable:
    case AdsStatus::FailedToStart:
    case AdsStatus::Canceled:
        RewardedAdClosed();
        break;
    case AdsStatus::Available:
    case AdsStatus::Started:
    case AdsStatus::Clicked:
        break;
    default:
        throw std::out_of_range("status");
    }
}

// Zeroing the token makes a second call harmless and tells ShowAdButtonOnClick that no handler is
// left to drop.
void FinalScreen::RewardedAdClosed() {
    if (rewardedToken) AdsSystems::Advertisement::OnRewardedVideo.Unsubscribe(rewardedToken);
    rewardedToken = 0;
}

void FinalScreen::PlayerOnSoftMoneyChanged(std::int32_t value) {
    if (TotalCoins* coins = totalCoins.Get()) coins->Recount(value);
}

// The event carries the rows only, so the player's place is the one Setup stored.
void FinalScreen::OnUpdateRaceResults(const std::vector<RacerInfo>& racers) {
    if (RacersTable* table = racersTable.Get()) table->Setup(racers, playerPlace);
}

}  // namespace Quorvane::UI
