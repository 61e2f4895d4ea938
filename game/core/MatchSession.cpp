/*
 * Plays matches without screens, keeping the profile's level, counts and coins up to date around
 * each one. SetupSession has to come first: the flow methods dereference the configuration, the
 * profile and both controllers without checking, and only the two ticks accept a missing match
 * controller. A match then goes through StartGame, FinishGame and GoToMenu, with the profile's
 * level choosing the bots and the next idle scene. The subclass hooks run last in a start or a
 * finish.
 */
#include "game/core/MatchSession.h"

#include <algorithm>

#include "game/common/Saturating.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"

namespace Quorvane::Core {

using Model::MissionType;

MatchSession::MatchSession() = default;

// The match controller unsubscribes from the cars and the camera as it goes, so it must go before
// the profile and the mission controller it reads.
MatchSession::~MatchSession() { TearDownSession(); }

// A second call finds both pointers empty and does nothing, so a subclass may call it ahead of the
// base destructor.
void MatchSession::TearDownSession() {
    game.reset();
    missionController.reset();
}

void MatchSession::SetupSession(const Configuration::GameConfig& gameConfig, Model::Player& profile,
                                FollowCamera& followCamera, bool withSound) {
    config = &gameConfig;
    player = &profile;
    // Made before the match controller, which receives this session and can reach
    // MissionController() through it; that accessor dereferences the pointer.
    missionController = std::make_unique<Core::MissionController>(gameConfig, profile);
    firstMissionPopup = true;
    game = std::make_unique<Core::Game>(*this, gameConfig, followCamera);
    game->Setup(CurrentLevelBlock());
    followCamera.Setup(gameConfig);
    if (withSound) sound = std::make_unique<SoundSettings>(profile);
}

const Configuration::LevelInfo& MatchSession::CurrentLevelBlock() const {
    return config->LevelBlockFor(player->CurrentLevel);
}

bool MatchSession::ShouldShowGlovesRewarded() const {
    return !game->DoesPlayerHasGloves() && player->MatchesCount != 0;
}

bool MatchSession::ShouldShowRocketRewarded() const {
    // MatchesCount counts started matches, hence the minus one: with a bonus match of 5, the offer
    // opens once 4 matches have started, ahead of the fifth.
    return !game->DoesPlayerHasRocket() && player->MatchesCount >= config->RocketBonusStartWithMatch() - 1;
}

bool MatchSession::ShowAdForGloves() const { return player->GlovesCount != 0; }

bool MatchSession::ShowAdForRocket() const { return player->RocketCount != 0; }

void MatchSession::StartGame() {
    gamePlace = Model::GamePlace::Pregame;
    const float percent = config->TargetSpawnFieldPercentFor(player->MatchesCount);
    // Zero is a valid fixed count and gives a match without bots; only a negative one falls back
    // to the configuration.
    const int bots = botsPerMatch >= 0 ? botsPerMatch : config->BotsCountFor(player->CurrentLevel);
    game->SetupBots(bots, percent);
    if (Car* car = game->PlayerCar()) car->EnableTrails();
    // The first match ever would show the tutorial first, and later ones may offer a booster;
    // without the screens every match starts at once and nothing is offered.
    if (player->MatchesCount == 0)
        StartGameAfterTutorial();
    else
        StartGameInternal();
}

void MatchSession::StartGameAfterTutorial() { StartGameInternal(); }

void MatchSession::StartGameInternal() {
    gamePlace = Model::GamePlace::Game;
    game->Start();
    Common::SaturatingIncrement(player->MatchesCount);
    player->Save();
    // The extra one is the player's own car.
    carsInMatch = static_cast<int>(game->Bots().size()) + 1;
    OnMatchStarted();
}

void MatchSession::FinishGame(int place, bool usedGloves) {
    // The level advances after a loss too, and before the block test below, which therefore
    // subtracts one again.
    Common::SaturatingIncrement(player->CurrentLevel);
    SoundManager* soundManager = SoundManager::Instance();
    if (place == 1) {
        Common::SaturatingIncrement(player->WinCount);
        missionController->IncrementMissionProgress(MissionType::CompleteLevels);
        // With 10 levels in a stage, winning level 10 has already moved CurrentLevel to 11, and
        // (11 - 1) % 10 is 0, so the block counts as complete. The lower bound of 1 keeps the
        // divisor from being zero.
        if ((player->CurrentLevel - 1) % std::max(config->MaxLevelsInStage(), 1) == 0)
            missionController->IncrementMissionProgress(MissionType::CompleteBlock);
        if (soundManager) soundManager->PlayWin();
    } else {
        Common::SaturatingIncrement(player->LooseCount);
        if (soundManager) soundManager->PlayDrawn();
    }
    const int prize = config->GetMoneyPrize(place);
    player->SetSoftMoney(Common::SaturatingAdd(player->SoftMoney(), prize));
    player->Save();
    if (usedGloves) missionController->IncrementMissionProgress(MissionType::UseGloves);
    OnMatchFinished(place, prize);
}

void MatchSession::GoToMenu() {
    gamePlace = Model::GamePlace::Menu;
    // FinishGame has already advanced the level, so this idle scene belongs to the level to be
    // played next.
    game->Setup(CurrentLevelBlock());
}

void MatchSession::GivePlayerGlovesBooster(Model::GamePlace place) {
    (void)place;
    game->GivePlayerGlovesBooster();
    Common::SaturatingIncrement(player->GlovesCount);
    player->Save();
    if (SoundManager* soundManager = SoundManager::Instance()) soundManager->GetBooster();
}

void MatchSession::GivePlayerRocketBooster(Model::GamePlace place) {
    (void)place;
    game->GivePlayerRocketBooster();
    Common::SaturatingIncrement(player->RocketCount);
    player->Save();
    if (SoundManager* soundManager = SoundManager::Instance()) soundManager->GetBooster();
}

void MatchSession::FixedUpdate() {
    // Ticks may arrive before SetupSession or after TearDownSession, when there is no match
    // controller.
    if (game) game->FixedUpdate();
}

void MatchSession::Update() {
    if (game) game->Update();
}

}  // namespace Quorvane::Core
