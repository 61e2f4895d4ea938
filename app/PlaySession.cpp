#include "app/PlaySession.h"

#include <algorithm>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"

namespace Quorvane::App {

using Model::MissionType;

PlaySession::PlaySession() = default;

// The match controller unsubscribes from the cars and the camera as it goes, so it must go before
// the profile and the mission controller it reads.
PlaySession::~PlaySession() {
    game.reset();
    missionController.reset();
}

void PlaySession::Setup(const Configuration::GameConfig& gameConfig, Engine::PreferenceStore& store,
                        Core::FollowCamera& followCamera, Settings runSettings) {
    config = &gameConfig;
    settings = runSettings;
    player = Model::Player::Load(gameConfig, store);
    missionController = std::make_unique<Core::MissionController>(gameConfig, *player);
    firstMissionPopup = true;
    game = std::make_unique<Core::Game>(*this, gameConfig, followCamera);
    game->Setup(CurrentLevelBlock());
    followCamera.Setup(gameConfig);
    sound = std::make_unique<Core::SoundSettings>(*player);
    phase = Phase::Idle;
    waitSeconds = settings.StartSeconds;
    Engine::Log::Info("Profile: level {}, {} coins, {} matches", player->CurrentLevel, player->SoftMoney(),
                      player->MatchesCount);
}

const Configuration::LevelInfo& PlaySession::CurrentLevelBlock() const { return config->LevelBlockFor(player->CurrentLevel); }

bool PlaySession::ShouldShowGlovesRewarded() const { return !game->DoesPlayerHasGloves() && player->MatchesCount != 0; }

bool PlaySession::ShouldShowRocketRewarded() const {
    return !game->DoesPlayerHasRocket() && player->MatchesCount >= config->RocketBonusStartWithMatch() - 1;
}

bool PlaySession::ShowAdForGloves() const { return player->GlovesCount != 0; }

bool PlaySession::ShowAdForRocket() const { return player->RocketCount != 0; }

void PlaySession::StartGame() {
    gamePlace = Model::GamePlace::Pregame;
    const float percent = config->TargetSpawnFieldPercentFor(player->MatchesCount);
    const int bots = settings.Bots >= 0 ? settings.Bots : config->BotsCountFor(player->CurrentLevel);
    game->SetupBots(bots, percent);
    if (Core::Car* car = game->PlayerCar()) car->EnableTrails();
    // The tutorial and the pre-match offers come with the screens; until then every match starts
    // at once and no booster is offered.
    if (player->MatchesCount == 0)
        StartGameAfterTutorial();
    else
        StartGameInternal();
}

void PlaySession::StartGameAfterTutorial() { StartGameInternal(); }

void PlaySession::StartGameInternal() {
    gamePlace = Model::GamePlace::Game;
    game->Start();
    player->MatchesCount += 1;
    player->Save();
    phase = Phase::Playing;
    carsInMatch = static_cast<int>(game->Bots().size()) + 1;
    ++matchesStarted;
    Engine::Log::Info("Match {} started: level {}, {} bots", player->MatchesCount, player->CurrentLevel,
                      carsInMatch - 1);
    MatchStarted.Raise();
}

void PlaySession::FinishGame(int place, bool usedGloves) {
    player->CurrentLevel += 1;
    Core::SoundManager* soundManager = Core::SoundManager::Instance();
    if (place == 1) {
        player->WinCount += 1;
        missionController->IncrementMissionProgress(MissionType::CompleteLevels);
        if ((player->CurrentLevel - 1) % std::max(config->MaxLevelsInStage(), 1) == 0)
            missionController->IncrementMissionProgress(MissionType::CompleteBlock);
        if (soundManager) soundManager->PlayWin();
    } else {
        player->LooseCount += 1;
        if (soundManager) soundManager->PlayDrawn();
    }
    const int prize = config->GetMoneyPrize(place);
    player->SetSoftMoney(player->SoftMoney() + prize);
    player->Save();
    if (usedGloves) missionController->IncrementMissionProgress(MissionType::UseGloves);

    lastPlace = place;
    lastPrize = prize;
    ++matchesFinished;
    phase = Phase::GameOver;
    // The game-over delay in whole milliseconds, on game time.
    waitSeconds = static_cast<float>(static_cast<int>(config->GameOverDelay() * 1000.0f + 0.5f)) / 1000.0f;
    Engine::Log::Info("Match finished: place {}, +{} coins, now level {}", place, prize, player->CurrentLevel);
    MatchEnded.Raise();
}

void PlaySession::GoToMenu() {
    gamePlace = Model::GamePlace::Menu;
    game->Setup(CurrentLevelBlock());
}

void PlaySession::GivePlayerGlovesBooster(Model::GamePlace place) {
    (void)place;
    game->GivePlayerGlovesBooster();
    player->GlovesCount += 1;
    player->Save();
    if (Core::SoundManager* soundManager = Core::SoundManager::Instance()) soundManager->GetBooster();
}

void PlaySession::GivePlayerRocketBooster(Model::GamePlace place) {
    (void)place;
    game->GivePlayerRocketBooster();
    player->RocketCount += 1;
    player->Save();
    if (Core::SoundManager* soundManager = Core::SoundManager::Instance()) soundManager->GetBooster();
}

void PlaySession::RequestNextMatch() {
    if (phase == Phase::Result) nextRequested = true;
}

void PlaySession::FixedUpdate() {
    if (game) game->FixedUpdate();
}

void PlaySession::Update() {
    if (!game) return;
    game->Update();
    switch (phase) {
    case Phase::Playing:
        break;
    case Phase::Idle:
        waitSeconds -= Engine::Time::DeltaTime();
        if (waitSeconds <= 0.0f) StartGame();
        break;
    case Phase::GameOver:
        waitSeconds -= Engine::Time::DeltaTime();
        if (waitSeconds <= 0.0f) {
            gamePlace = Model::GamePlace::FinalScreen;
            phase = Phase::Result;
            waitSeconds = settings.ResultSeconds;
            nextRequested = false;
        }
        break;
    case Phase::Result:
        waitSeconds -= Engine::Time::DeltaTime();
        if (nextRequested || waitSeconds <= 0.0f) {
            nextRequested = false;
            game->FinishGameForBots();
            GoToMenu();
            // The fresh field stands for a moment (its car runs its first frames) before the bots
            // join it.
            phase = Phase::Idle;
            waitSeconds = settings.StartSeconds;
        }
        break;
    }
}

}  // namespace Quorvane::App
