#include "tools/sim/lib/SimSession.h"

#include <algorithm>
#include <chrono>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/common/Saturating.h"
#include "game/configuration/GameConfig.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/Game.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/bonuses/Rocket.h"

namespace Quorvane::Tools {

using Model::MissionType;

SimSession::SimSession() = default;

SimSession::~SimSession() {
    if (progressToken) MissionController().ProgressReported.Unsubscribe(progressToken);
}

void SimSession::Setup(const Configuration::GameConfig& gameConfig, Model::Player& profile,
                       Core::FollowCamera& followCamera, Settings runSettings) {
    settings = runSettings;
    rows.reserve(static_cast<std::size_t>(std::clamp(settings.Matches, 0, 4096)));
    watchedBots.reserve(64);
    rockets.reserve(64);
    SetBotsPerMatch(settings.Bots);
    SetupSession(gameConfig, profile, followCamera, false);
    progressToken = MissionController().ProgressReported.Subscribe([this](MissionType type) {
        if (!matchRunning) return;
        if (type == MissionType::KnockOut) ++current.Knockouts;
        if (type == MissionType::Jump) ++current.Jumps;
    });
}

void SimSession::OnMatchStarted() {
    matchRunning = true;
    playerFinished = false;
    startTime = Engine::Time::GameTime();
    decidedTime = -1.0;
    current = MatchRow{};
    WatchBots();
}

void SimSession::OnMatchFinished(int place, int prize) {
    current.Place = place;
    current.Coins = prize;
    playerFinished = true;
    if (place == 1) decidedTime = Engine::Time::GameTime();
}

void SimSession::FixedUpdate() {
    if (!HasMatchController()) return;
    if (!measureBotDrivers) {
        MatchSession::FixedUpdate();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    MatchSession::FixedUpdate();
    botDriverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SimSession::Update() {
    if (!HasMatchController()) return;
    MatchSession::Update();

    if (!matchRunning) {
        // The menu stands for a moment, as it does for a player: the new car has run its first
        // frame before the next match is set up.
        if (!Done() && ++menuFrames > MenuFrames) {
            menuFrames = 0;
            StartGame();
        }
        return;
    }
    const double now = Engine::Time::GameTime();
    // The last bot is frozen as the winner the moment the second-to-last car leaves; that is when
    // the match is decided, although the row comes after the delay.
    if (decidedTime < 0.0 && playerFinished && Game().WaitForDelayedResultsUpdate()) decidedTime = now;
    if (playerFinished && Game().Bots().empty() && decidedTime < 0.0) decidedTime = now;
    if (MatchDecided()) {
        EndMatch(false);
    } else if (now - startTime >= settings.TimeLimitSeconds) {
        EndMatch(true);
    }
}

bool SimSession::MatchDecided() const {
    if (!playerFinished) return false;
    // Every car has its row: the player won, the last bot fell, or the frozen winner was declared.
    return static_cast<int>(Match().OutOfPlayCars().size()) >= CarsInMatch();
}

void SimSession::LateUpdate() {
    if (matchRunning) CountRockets();
}

void SimSession::EndMatch(bool byClock) {
    if (byClock) {
        const int botsLeft = static_cast<int>(Game().Bots().size());
        current.CarsByClock = botsLeft + (playerFinished ? 0 : 1);
        if (!playerFinished) {
            // Scored as if the player left now: behind every bot still in play.
            const int place = botsLeft + 1;
            Model::Player& player = Player();
            Common::SaturatingIncrement(player.CurrentLevel);
            Common::SaturatingIncrement(player.LooseCount);
            const int prize = Config().GetMoneyPrize(place);
            player.SetSoftMoney(Common::SaturatingAdd(player.SoftMoney(), prize));
            player.Save();
            current.Place = place;
            current.Coins = prize;
        }
        current.LengthSeconds = settings.TimeLimitSeconds;
    } else {
        current.LengthSeconds = (decidedTime >= 0.0 ? decidedTime : Engine::Time::GameTime()) - startTime;
    }
    // A player who finished behind the first place fell out; a winner did not.
    current.CarsFallen = current.BotFalls + (playerFinished && current.Place > 1 ? 1 : 0);

    CountRockets();
    // A rocket that hit in this very frame is still there, marked exploded; the ones still flying
    // count as fired, not as hits.
    for (const RocketWatch& watch : rockets)
        if (watch.exploded) ++current.RocketHits;
    rockets.clear();

    matchRunning = false;
    watchedBots.clear();
    rows.push_back(current);
    ++matchesPlayed;
    MatchFinished.Raise(rows.back());

    Game().FinishGameForBots();
    GoToMenu();
}

void SimSession::WatchBots() {
    watchedBots.clear();
    for (const auto& bot : Game().Bots()) {
        Core::BotCar* b = bot.Get();
        if (!b) continue;
        watchedBots.push_back({bot, -1.0});
        // Subscribed after the match controller, so these run after it has handled the event.
        b->Hit.Subscribe([this](Core::Car& me, Core::Car& other) { OnBotHit(me, other); });
        b->HitWithGloves.Subscribe([this](Core::Car& me, Core::Car& other) { OnBotHit(me, other); });
        b->FallOut.Subscribe([this](Core::Car& fallen) { OnBotFallOut(fallen); });
    }
}

void SimSession::OnBotHit(Core::Car& me, Core::Car& other) {
    if (!matchRunning || dynamic_cast<Core::BotCar*>(&other) == nullptr) return;
    for (BotWatch& watch : watchedBots)
        if (watch.bot.Get() == &me) watch.lastBotHit = Engine::Time::GameTime();
}

void SimSession::OnBotFallOut(Core::Car& bot) {
    if (!matchRunning) return;
    ++current.BotFalls;
    for (const BotWatch& watch : watchedBots)
        if (watch.bot.Get() == &bot && watch.lastBotHit >= 0.0 &&
            Engine::Time::GameTime() - watch.lastBotHit < static_cast<double>(Config().TimeToScoreKnockout()))
            ++current.BotFallsAfterBotHit;
}

void SimSession::CountRockets() {
    // Fired rockets fly under the cars container until they hit, burst in the air or lose their
    // target; a hit marks the rocket exploded in the frame before it is removed.
    for (auto it = rockets.begin(); it != rockets.end();) {
        if (Core::Bonuses::Rocket* rocket = it->rocket.Get()) {
            it->exploded = rocket->IsRocketExploded();
            ++it;
        } else {
            if (it->exploded) ++current.RocketHits;
            it = rockets.erase(it);
        }
    }
    const Engine::Transform* container = Game().CarsContainer();
    if (!container) return;
    for (const Engine::Transform* child : container->Children()) {
        Core::Bonuses::Rocket* rocket = child->GetGameObject().GetComponent<Core::Bonuses::Rocket>();
        if (!rocket || !rocket->IsLaunched()) continue;
        const bool known = std::any_of(rockets.begin(), rockets.end(), [&](const RocketWatch& w) { return w.rocket.Get() == rocket; });
        if (known) continue;
        rockets.push_back({rocket, rocket->IsRocketExploded()});
        ++current.RocketsFired;
    }
}

}  // namespace Quorvane::Tools
