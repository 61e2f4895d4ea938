/*
 * Plays matches one after another as a small state machine stepped by Update. The timed steps, out
 * of Idle, GameOver and Result, are taken there, while OnMatchStarted and OnMatchFinished move the
 * phase when a match begins or ends. The waiting phases share one countdown, waitSeconds, so
 * whatever enters one has to refill it.
 */
#include "app/PlaySession.h"

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/Player.h"

namespace Quorvane::App {

PlaySession::PlaySession() = default;

// The base session was handed a reference to the profile, which is destroyed before the base class
// is, so the teardown has to happen here.
PlaySession::~PlaySession() { TearDownSession(); }

void PlaySession::Setup(const Configuration::GameConfig& gameConfig, Engine::PreferenceStore& store,
                        Core::FollowCamera& followCamera, Settings runSettings) {
    settings = runSettings;
    profile = Model::Player::Load(gameConfig, store);
    SetBotsPerMatch(settings.Bots);
    SetupSession(gameConfig, *profile, followCamera, true);
    phase = Phase::Idle;
    waitSeconds = settings.StartSeconds;
    Engine::Log::Info("Profile: level {}, {} coins, {} matches", profile->CurrentLevel, profile->SoftMoney(),
                      profile->MatchesCount);
}

void PlaySession::OnMatchStarted() {
    phase = Phase::Playing;
    ++matchesStarted;
    Engine::Log::Info("Match {} started: level {}, {} bots", profile->MatchesCount, profile->CurrentLevel,
                      CarsInMatch() - 1);
    MatchStarted.Raise();
}

void PlaySession::OnMatchFinished(int place, int prize) {
    lastPlace = place;
    lastPrize = prize;
    ++matchesFinished;
    phase = Phase::GameOver;
    // The game-over delay in whole milliseconds, on game time.
    waitSeconds = static_cast<float>(static_cast<int>(Config().GameOverDelay() * 1000.0f + 0.5f)) / 1000.0f;
    Engine::Log::Info("Match finished: place {}, +{} coins, now level {}", place, prize, profile->CurrentLevel);
    MatchEnded.Raise();
}

void PlaySession::RequestNextMatch() {
    // Only leaves a flag; the change of match itself happens in the next Update.
    if (phase == Phase::Result) nextRequested = true;
}

void PlaySession::Update() {
    if (!HasMatchController()) return;
    MatchSession::Update();
    switch (phase) {
    case Phase::Playing:
        break;
    case Phase::Idle:
        waitSeconds -= Engine::Time::DeltaTime();
        // The phase leaves Idle only through OnMatchStarted. Until that has run, the wait stays
        // used up and StartGame is called again on the next update.
        if (waitSeconds <= 0.0f) StartGame();
        break;
    case Phase::GameOver:
        waitSeconds -= Engine::Time::DeltaTime();
        if (waitSeconds <= 0.0f) {
            SetGamePlace(Model::GamePlace::FinalScreen);
            phase = Phase::Result;
            waitSeconds = settings.ResultSeconds;
            nextRequested = false;
        }
        break;
    case Phase::Result:
        waitSeconds -= Engine::Time::DeltaTime();
        if (nextRequested || waitSeconds <= 0.0f) {
            nextRequested = false;
            Game().FinishGameForBots();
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
