/*
 * Drives the session from launch to menu, match and final screen, with the profile as the lasting
 * state and gamePlace as the guard on each step. Setup must hand over the references before Start,
 * which builds the controllers and sets started; the ticks do nothing until then. StartGame
 * prepares a match and leaves the actual start to the tutorial, an offer or itself. FinishGame
 * launches a routine that books the result, waits out the game-over delay and then goes to the
 * final screen, directly or through an interstitial whose closing status continues the flow.
 */
#include "game/core/Meta.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"
#include "game/common/Saturating.h"
#include "game/ads/Advertisement.h"
#include "game/ads/BackgroundAdController.h"
#include "game/analytics/Analytics.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/MissionController.h"
#include "game/core/MoveAroundCamera.h"
#include "game/core/Player.h"
#include "game/core/SessionScreens.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"
#include "game/sdk/AdMediationSdk.h"

namespace Quorvane::Core {

using AdsSystems::Advertisement;
using AdsSystems::AdsStatus;
using Model::MissionType;

Meta::Meta() : now([] { return Common::DateTime::Now(); }) {}

// The match controller unsubscribes from the cars, the camera and the mission controller as it
// goes, so it goes first, and the profile last.
Meta::~Meta() {
    game.reset();
    missionController.reset();
    backgroundAdController.reset();
    // The sound switch was built on the profile, so it goes before it.
    sound.reset();
    player.reset();
}

void Meta::Setup(References references, std::unique_ptr<SessionScreens> sessionScreens) {
    config = references.config;
    store = references.store;
    followCamera = references.followCamera;
    storeCamera = references.storeCamera;
    attributionObject = references.attributionObject;
    screens = std::move(sessionScreens);
    // Set up after the component was enabled: the game-time routine waits for the configuration.
    if (IsActiveAndEnabled()) StartRoutine(UpdateGameTimeProcess());
}

void Meta::Awake() {
    if (Engine::Application* app = Engine::Application::Current()) app->SetTargetFrameRate(60);
}

// When the component is enabled before Setup there is no configuration yet, and Setup starts the
// routine instead.
void Meta::OnEnable() {
    if (config) StartRoutine(UpdateGameTimeProcess());
}

void Meta::Start() {
    // The attribution object is not checked because it is optional. After this return started
    // stays false, so Update and FixedUpdate leave the missing controllers alone.
    if (!config || !store || !followCamera || !storeCamera || !screens) {
        Engine::Log::Error("Meta: the scene gave the session no configuration, store, cameras or screens");
        return;
    }
    player = Model::Player::Load(*config, *store);
    // The comparison is strict: with a threshold of 3, the banner is allowed at launch from 4
    // started matches on. FinishGameProcess repeats the test, since the count grows while the app
    // runs.
    Advertisement::SetCanShowBanner(config->CanShowAdAfterGames() < player->MatchesCount);

    // All three subscriptions come before Init, so that anything raised during initialisation is
    // heard.
    interstitialCounterSubscription =
        Advertisement::OnInterstitial.SubscribeScoped([this](AdsStatus status) { InterstitialCounter(status); });
    gdprSubscription = Advertisement::GpdrShowRequest.SubscribeScoped([this] { ShowPrivacyPolicyPopupIfNeeded(); });
    initializedSubscription = Advertisement::Initialized.SubscribeScoped([this] { AdvertisementOnInitialized(); });
    Advertisement::Init();

    backgroundAdController = std::make_unique<AdsSystems::BackgroundAdController>(
        config->ShowInterstitialAfterAfkSec(), config->GlobalInterstitialShowCooldown());
    missionController = std::make_unique<Core::MissionController>(*config, *player);
    UpdateSessionsPerDayNumber();
    isFirstMissionPopupPerSession = true;

    // The match controller receives this session, so the profile and the mission controller it can
    // ask for must already exist.
    game = std::make_unique<Core::Game>(*this, *config, *followCamera);
    game->Setup(CurrentLevelBlock());
    MatchControllerReady.Raise(*game);
    followCamera->Setup(*config);
    if (Engine::Transform* car = game->PlayerTransform()) storeCamera->Setup(*car, *config);
    sound = std::make_unique<SoundSettings>(*player);
    // Set only once everything the ticks dereference has been made.
    started = true;
    Engine::Log::Info("Profile: level {}, {} coins, {} matches", player->CurrentLevel, player->SoftMoney(),
                      player->MatchesCount);
    // Comes last because the menu can reach the profile, the match controller and the sound switch
    // through IMeta.
    ShowMenu();
}

void Meta::ShowMenu() { screens->ShowMenu(*this, *config, *storeCamera, CurrentLevelBlock(), NextLevelBlock()); }

Engine::Routine Meta::UpdateGameTimeProcess() {
    // Whole periods only, and only while the app runs: a period cut short by quitting is lost.
    const int period = config->UpdateInGameTimerPeriod();
    while (GetGameObject().ActiveInHierarchy()) {
        co_await Engine::WaitSeconds(static_cast<float>(period));
        // The routine can run before Start has loaded the profile, or after Start gave up; such a
        // period is not counted.
        if (!player) continue;
        player->SecondsInGame = Common::SaturatingAdd(player->SecondsInGame, period);
        player->Save();
    }
}

void Meta::UpdateSessionsPerDayNumber() {
    // Only the day of the year counts, not the year: a launch a year later to the day is no new day.
    const int today = now().DayOfYear();
    // Any different day counts as new, an earlier one too: with 40 stored, both 41 and 39 start a
    // new day.
    if (today == player->lastStartDay) {
        isFirstSessionPerDay = false;
        return;
    }
    isFirstSessionPerDay = true;
    player->lastStartDay = today;
    // Saved at once, so that another launch on the same day finds the day already recorded.
    player->Save();
}

void Meta::AdvertisementOnInitialized() {
    if (Engine::GameObject* attribution = attributionObject.Get()) {
        attribution->SetActive(true);
        Engine::Log::Info("Attribution started");
    }
}

void Meta::InterstitialCounter(AdsStatus status) {
    // Counted at Started and not at a closing status, so an interstitial cancelled halfway counts
    // as well.
    if (status == AdsStatus::Started && player) Common::SaturatingIncrement(player->InterstitialsWatched);
}

void Meta::ShowPrivacyPolicyPopupIfNeeded() {
    const bool consent = Sdk::AdMediationSdk::Instance().HasUserConsent();
    Engine::Log::Info("User consent status = {}", consent ? "True" : "False");
    // The popup is tried only without consent; a false result means none was shown.
    if (!consent && !screens->ShowGDPRPopup(*config, *this))
        Engine::Log::Info("The consent popup is not in this build yet; consent stays unanswered");
}

void Meta::OnApplicationPause(bool paused) {
    // Only going to the background is passed on; a resume does nothing here.
    if (paused) Advertisement::ApplicationPaused();
}

void Meta::OnDestroy() {
    // The handlers capture this component and use its profile, screens and match result, so they
    // are dropped before those are destroyed.
    afterMatchInterstitialSubscription.Reset();
    interstitialCounterSubscription.Reset();
    gdprSubscription.Reset();
    initializedSubscription.Reset();
}

void Meta::Update() {
    if (!started) return;
    game->Update();
    backgroundAdController->Update(Engine::Time::DeltaTime());
}

void Meta::FixedUpdate() {
    if (started) game->FixedUpdate();
}

// ---- The flow ----

void Meta::StartGame() {
    // Must be set before any offer is shown, because StartGameInternal refuses to run from another
    // place.
    gamePlace = Model::GamePlace::Pregame;
    backgroundAdController->Pause();
    // Read before StartGameInternal raises the count, so the very first match asks for the
    // fraction at 0.
    const float percent = GetTargetSpawnFieldPercent(*config, player->MatchesCount);
    // The comparison is strict: with a threshold of 5, level 5 still has the base count and level
    // 6 is the first with the increased one.
    const int bots = player->CurrentLevel > config->BotsCountIncreaseAfterLevel() ? config->BotsCountAfterIncrease()
                                                                                   : config->BotsCount();
    game->SetupBots(bots, percent);
    if (Car* car = game->PlayerCar()) car->EnableTrails();
    screens->ShowGame(*this, *config, *game);

    // Returns with the match prepared but not running; it begins when StartGameAfterTutorial is
    // called.
    if (player->MatchesCount == 0) {
        screens->ShowTutorial(*config, *this);
        return;
    }
    // The offer's close starts the match, whether its reward was taken or not.
    auto startMatch = [this] { StartGameInternal(); };
    // The gloves offer goes ahead of the rocket's. Both are due after one match when the rocket's
    // bonus match is 2, and then only the gloves are offered.
    if (player->MatchesCount == 1 && player->GlovesCount == 0) {
        // When no popup is shown, nothing will call startMatch, so the match has to be started
        // here or it would stay in Pregame.
        if (!screens->ShowGlovesRewardPopup(*this, gamePlace, startMatch)) {
            Engine::Log::Info("The gloves offer is not in this build yet; the match starts without it");
            StartGameInternal();
        }
    } else if (ShouldShowRocketPopup()) {
        if (!screens->ShowRocketRewardPopup(*this, gamePlace, startMatch)) {
            Engine::Log::Info("The rocket offer is not in this build yet; the match starts without it");
            StartGameInternal();
        }
    } else {
        StartGameInternal();
    }
}

void Meta::StartGameAfterTutorial() {
    screens->ShowGame(*this, *config, *game);
    StartGameInternal();
}

void Meta::StartGameInternal() {
    // A popup's close action must not start a match twice or outside the pre-match place.
    if (gamePlace != Model::GamePlace::Pregame) {
        Engine::Log::Warning("A match start was asked for outside the pre-match screens; ignored");
        return;
    }
    gamePlace = Model::GamePlace::Game;
    game->Start();
    // FinishGameProcess subtracts this from the game time to report how long the match lasted.
    startLevelTime = Engine::Time::GameTime();
    sessionMatchesCount += 1;
    Common::SaturatingIncrement(player->MatchesCount);
    player->Save();
    AnalyticsSystems::Analytics::ReportLevelStart(sessionMatchesCount, player->MatchesCount, player->CurrentLevel);
    Engine::Log::Info("Match {} started: level {}, {} bots", player->MatchesCount, player->CurrentLevel,
                      game->Bots().size());
    MatchStarted.Raise();
}

void Meta::FinishGame(int place, bool usedGloves) {
    // One finish per match: the match controller reports once, but a tool that ends a match by
    // the clock must not be paid twice when the car falls afterwards.
    if (gamePlace != Model::GamePlace::Game || finishing) {
        Engine::Log::Warning("A second finish of the same match (place {}) was ignored", place);
        return;
    }
    // gamePlace stays Game through the game-over delay and the interstitial, so it cannot block a
    // second finish by itself. The flag is set before the routine starts, as its first part may
    // run at once.
    finishing = true;
    StartRoutine(FinishGameProcess(place, usedGloves));
}

// Everything that changes the level, the counts and the coins is done and saved before the wait,
// so quitting during the game-over delay loses no prize. After the wait only the rating prompt,
// the interstitial and the final screen are decided.
Engine::Routine Meta::FinishGameProcess(int place, bool usedGloves) {
    // MatchesCount already includes the match that has just ended: with a threshold of 3, the
    // banner first appears after match 4.
    if (config->CanShowAdAfterGames() < player->MatchesCount) {
        if (!Advertisement::CanShowBanner()) Advertisement::SetCanShowBanner(true);
        Advertisement::ShowBanner();
        ++bannersShownAfterMatch;
    } else {
        Advertisement::SetCanShowBanner(false);
    }

    // Kept for the analytics report, which needs the level that was played and not the one just
    // reached.
    const int levelPlayed = player->CurrentLevel;
    Common::SaturatingIncrement(player->CurrentLevel);
    SoundManager* soundManager = SoundManager::Instance();
    if (place == 1) {
        Common::SaturatingIncrement(player->WinCount);
        missionController->IncrementMissionProgress(MissionType::CompleteLevels);
        // With 5 levels in a stage, winning level 5 has moved CurrentLevel to 6, and (6 - 1) % 5
        // is 0, so the block is complete. Losing that level advances past it without counting the
        // block.
        if ((player->CurrentLevel - 1) % config->MaxLevelsInStage() == 0)
            missionController->IncrementMissionProgress(MissionType::CompleteBlock);
        if (soundManager) soundManager->PlayWin();
    } else {
        Common::SaturatingIncrement(player->LooseCount);
        if (soundManager) soundManager->PlayDrawn();
    }

    const int prize = config->GetMoneyPrize(place);
    // Stored in the member because the interstitial's handler needs it after this routine has
    // ended.
    matchResult.emplace(place, prize);
    player->SetSoftMoney(Common::SaturatingAdd(player->SoftMoney(), prize));
    player->Save();

    // The cast drops the fraction, so 12.9 is reported as 12. It is taken before the wait and
    // leaves the game-over delay out.
    const auto time = static_cast<std::int32_t>(Engine::Time::GameTime() - startLevelTime);
    AnalyticsSystems::Analytics::ReportLevelFinish(sessionMatchesCount, player->MatchesCount, place, time, levelPlayed,
                                                   usedGloves);
    if (usedGloves) missionController->IncrementMissionProgress(MissionType::UseGloves);
    Engine::Log::Info("Match finished: place {}, +{} coins, now level {}", place, prize, player->CurrentLevel);
    MatchFinished.Raise(place, prize);

    // Rounds the delay to whole milliseconds: 1.2347 becomes 1235, and the wait below takes 1.235
    // seconds.
    const int delayMs = static_cast<int>(std::lround(config->GameOverDelay() * 1000.0f));
    co_await Engine::WaitSeconds(static_cast<float>(delayMs) / 1000.0f);

    // Asked after the wait, and a due rating prompt suppresses the interstitial, so one match does
    // not end with both.
    const bool rateUsDue = CheckRateUs();
    if (rateUsDue) ++ratingPromptsDue;
    // Not strict, unlike the banner's test: with a threshold of 3, an interstitial may follow
    // match 3, but the banner waits for match 4.
    if (!rateUsDue && player->MatchesCount >= config->CanShowAdAfterGames() &&
        backgroundAdController->CanShowInterstitial()) {
        ++afterMatchInterstitialsAsked;
        // Subscribed before the request, since a status such as NotAvailable may arrive during the
        // call itself; missing it would leave the session waiting for its final screen.
        afterMatchInterstitialSubscription = Advertisement::OnInterstitial.SubscribeScoped(
            [this](AdsStatus status) { AdvertisementOnInterstitialAfterMatch(status); });
        Advertisement::ShowInterstitial(AdsSystems::AdsPlacement::AfterMatchInterstitial);
    } else {
        ProceedToFinalScreen(*matchResult);
    }
}

// Continues the flow once the interstitial is over or could not be shown; a failure must lead on
// just as a full viewing does. The other statuses leave the subscription in place to wait for a
// closing one.
void Meta::AdvertisementOnInterstitialAfterMatch(AdsStatus status) {
    switch (status) {
    case AdsStatus::NotAvailable:
    case AdsStatus::FailedToStart:
    case AdsStatus::Canceled:
    case AdsStatus::Watched:
        ProceedToFinalScreen(*matchResult);
        break;
    case AdsStatus::Available:
    case AdsStatus::Started:
    case AdsStatus::Clicked:
        break;
    }
}

void Meta::ProceedToFinalScreen(MatchResult result) {
    // One final screen per match: a second closing status of the same interstitial is not one.
    afterMatchInterstitialSubscription.Reset();
    // Leaving for the menu in the meantime has changed the place, and the late final screen is
    // then dropped.
    if (gamePlace != Model::GamePlace::Game) return;
    // The place changes before finishing is cleared, so a late second finish is still refused, now
    // by its place.
    gamePlace = Model::GamePlace::FinalScreen;
    finishing = false;
    screens->ShowFinal(*this, *game, *config, result.Place(), game->OutOfPlayCars());
    FinalScreenShown.Raise();
}

void Meta::GoToMenu() {
    gamePlace = Model::GamePlace::Menu;
    // ProceedToFinalScreen normally clears the flag; clearing it here covers leaving earlier. Left
    // set, it would make FinishGame ignore the end of the next match.
    finishing = false;
    game->Setup(CurrentLevelBlock());
    // Done after Setup so that the store camera follows the player's car of the new idle scene.
    if (Engine::Transform* car = game->PlayerTransform()) storeCamera->SetTarget(*car);
    backgroundAdController->ResetInactivityTimer();
    ShowMenu();
}

void Meta::GivePlayerGlovesBooster(Model::GamePlace place) {
    (void)place;
    game->GivePlayerGlovesBooster();
    // Going from 0 to 1 ends the one-time gloves offer and makes ShowAdForGloves true from now on.
    Common::SaturatingIncrement(player->GlovesCount);
    player->Save();
    if (SoundManager* soundManager = SoundManager::Instance()) soundManager->GetBooster();
}

void Meta::GivePlayerRocketBooster(Model::GamePlace place) {
    (void)place;
    game->GivePlayerRocketBooster();
    // As with the gloves, a count above 0 ends the rocket popup and puts later rockets behind a
    // video.
    Common::SaturatingIncrement(player->RocketCount);
    player->Save();
    if (SoundManager* soundManager = SoundManager::Instance()) soundManager->GetBooster();
}

// ---- Rules ----

bool Meta::ShouldShowGlovesRewarded() const { return !game->DoesPlayerHasGloves() && player->MatchesCount != 0; }

bool Meta::ShouldShowRocketRewarded() const {
    // With a bonus match of 5, the button is available from 4 started matches on, for as long as
    // the car has no rocket.
    return !game->DoesPlayerHasRocket() && player->MatchesCount >= config->RocketBonusStartWithMatch() - 1;
}

bool Meta::ShowAdForGloves() const { return player->GlovesCount != 0; }

bool Meta::ShowAdForRocket() const { return player->RocketCount != 0; }

bool Meta::ShouldShowGlovesPopup() const { return player->GlovesCount == 0 && player->MatchesCount == 1; }

bool Meta::ShouldShowRocketPopup() const {
    // The popup uses equality where the button uses a minimum: with a bonus match of 5 it is due
    // only at exactly 4 started matches.
    return player->RocketCount == 0 && player->MatchesCount == config->RocketBonusStartWithMatch() - 1;
}

// The limit itself already stops the prompt: with a maximum of 2, it is not due again after the
// second decline.
bool Meta::ExceedRateUsDeclines() const { return player->DeclineRateUsCounter >= config->MaxDeclineCountForRateUs(); }

bool Meta::ShowFirstRateUs() const {
    // Fits a single match count; once another match has started, this rule no longer applies.
    return player->DeclineRateUsCounter == 0 && player->MatchesCount == config->MatchesToFirstShowRateUs();
}

std::int64_t Meta::GetCurrentTimeDiffForRateUs() const {
    const std::string& text = player->LastDeclineRateUsTime;
    std::int64_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text has to be one number. Empty text gives a parse error, and trailing characters
    // leave the end pointer short, so both count as unreadable.
    const std::optional<Common::DateTime> declined =
        error == std::errc() && end == text.data() + text.size() ? Common::DateTime::TryFromBinary(code) : std::nullopt;
    if (!declined) {
        // A decline time that does not read back: treat the decline as long ago rather than never
        // asking again.
        Engine::Log::Warning("The rating prompt's last decline time \"{}\" does not read as a date", text);
        // A very large number of hours, meant to pass the minimum wait in TimeToRepeatRateUs.
        return std::numeric_limits<std::int32_t>::max();
    }
    // The stored time is converted to local time because the clock it is subtracted from is local
    // too.
    const Common::TickDuration elapsed = now() - declined->ToLocalTime();
    // Truncates to whole hours: 23 hours 59 minutes gives 23, which does not yet satisfy a minimum
    // of 24.
    return std::chrono::duration_cast<std::chrono::hours>(elapsed).count();
}

// Needs both the wait and enough matches since this launch; the session count starts at 0 again
// with each launch, however many matches the profile has.
bool Meta::TimeToRepeatRateUs() const {
    // The elapsed time is read only after a decline.
    return player->DeclineRateUsCounter > 0 && GetCurrentTimeDiffForRateUs() >= config->MinHoursToRepeatRateUs() &&
           sessionMatchesCount >= config->MatchesCountToShowAfterDecline();
}

bool Meta::CheckRateUs() {
    // A completed rating or too many declines rules the prompt out before either timing rule is
    // tried.
    const bool due = !player->IsRateUsCompleted && !ExceedRateUsDeclines() && (ShowFirstRateUs() || TimeToRepeatRateUs());
    player->IsNeedsToShowRateUs = due;
    return due;
}

const Configuration::LevelInfo& Meta::CurrentLevelBlock() const { return config->LevelBlockFor(player->CurrentLevel); }

const Configuration::LevelInfo& Meta::NextLevelBlock() const {
    const auto& levels = config->Levels();
    const int count = static_cast<int>(levels.size());
    // With 5 levels in a stage and 4 blocks, level 12 is in block 2 and the next is 3; level 17 is
    // in block 3 and wraps to 0; level 21 is back in block 0, followed by 1. The stage length and
    // the number of blocks must not be zero, as both are divisors.
    const int block = ((player->CurrentLevel - 1) / config->MaxLevelsInStage()) % count;
    return levels[static_cast<std::size_t>(block + 1 < count ? block + 1 : 0)];
}

float Meta::GetTargetSpawnFieldPercent(const Configuration::GameConfig& gameConfig, int matchesCount) {
    return gameConfig.TargetSpawnFieldPercentFor(matchesCount);
}

}  // namespace Quorvane::Core
