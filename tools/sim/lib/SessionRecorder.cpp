#include "tools/sim/lib/SessionRecorder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/configuration/GameConfig.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/MissionController.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/ButtonLocator.h"
#include "game/core/Player.h"
#include "game/core/bonuses/Rocket.h"

namespace Quorvane::Tools {

using Model::MissionType;
namespace {
/// Down, three frames held, up.
constexpr int TapLength = 4;
/// Frames a popup stands before it is answered: its opening has played out.
constexpr int PopupOpenFrames = 30;
/// Frames a taken offer may stay open (its video playing) before it is closed after all.
constexpr int OfferPatienceFrames = 9 * 60;
}  // namespace

void SessionRecorder::Setup(Core::Meta& session, Settings runSettings) {
    meta = &session;
    settings = runSettings;
    // A stream of its own: the answers never move the match's draws.
    answers.Seed(settings.Seed ^ 0xa5a5f00d5eed1234ull);
    rows.reserve(static_cast<std::size_t>(std::clamp(settings.Matches, 0, 4096)));
    watchedBots.reserve(64);
    rockets.reserve(64);
    startedSubscription = session.MatchStarted.SubscribeScoped([this] { OnMatchStarted(); });
    finishedSubscription = session.MatchFinished.SubscribeScoped([this](int place, int prize) { OnMatchFinished(place, prize); });
}

void SessionRecorder::OnMatchStarted() {
    Core::Meta& session = *meta;
    matchRunning = true;
    decided = false;
    playerFinished = false;
    startTime = Engine::Time::GameTime();
    decidedTime = -1.0;
    current = MatchRow{};
    current.Offer = std::exchange(pendingOffer, {});
    current.OfferTaken = std::exchange(pendingOfferTaken, false);
    current.RatingAnswer = std::exchange(pendingRating, -1);
    current.Level = session.Profile().CurrentLevel;
    carsInMatch = static_cast<int>(session.Match().Bots().size()) + 1;
    interstitialsBefore = session.AfterMatchInterstitialsAsked();
    bannersBefore = session.BannersShownAfterMatch();
    ratingPromptsBefore = session.RatingPromptsDue();
    if (!progressSubscription)
        progressSubscription = session.MissionController().ProgressReported.SubscribeScoped([this](MissionType type) {
            if (!matchRunning) return;
            if (type == MissionType::KnockOut) ++current.Knockouts;
            if (type == MissionType::Jump) ++current.Jumps;
        });
    WatchBots();
}

void SessionRecorder::OnMatchFinished(int place, int prize) {
    current.Place = place;
    current.Coins = prize;
    current.PlayerSeconds = Engine::Time::GameTime() - startTime;
    playerFinished = true;
    if (place == 1) decidedTime = Engine::Time::GameTime();
}

bool SessionRecorder::Done() const {
    const Core::Meta* session = meta.Get();
    return matchesPlayed >= settings.Matches && tapFrames == 0 &&
           (!session || session->GamePlace() == Model::GamePlace::Menu);
}

bool SessionRecorder::AnswerPopup() {
    const Engine::Scene& scene = GetGameObject().GetScene();
    std::string shown;
    for (const char* name : {"GlovesRewardPopup", "RocketRewardPopup", "RateUsPanel"})
        if (UI::ButtonLocator::IsShown(scene, name)) {
            shown = name;
            break;
        }
    if (shown != popupShown) {
        popupShown = shown;
        popupFrames = 0;
        popupAnswered = false;
        rateNext = false;
    }
    if (shown.empty()) return false;
    if (++popupFrames < PopupOpenFrames) return true;
    if (rateNext) {
        rateNext = false;
        TapButton("RateButton");
        return true;
    }
    if (popupAnswered) {
        // A taken offer closes itself once its video has paid; one whose video never came is closed.
        if (popupFrames > PopupOpenFrames + OfferPatienceFrames) TapButton("closeButton");
        return true;
    }
    popupAnswered = true;
    const bool take = answers.Value() < settings.TakeChance;
    if (shown == "RateUsPanel") {
        const int stars = answers.Range(1, 6);
        if (take && TapButton("StarButton" + std::to_string(stars))) {
            pendingRating = stars;
            rateNext = true;
        } else {
            pendingRating = 0;
            TapButton("closeButton");
        }
        return true;
    }
    pendingOffer = shown == "GlovesRewardPopup" ? "gloves" : "rocket";
    pendingOfferTaken = take && TapButton("GetRewardedButton");
    if (!pendingOfferTaken) TapButton("closeButton");
    return true;
}

bool SessionRecorder::TapButton(const char* name) {
    Engine::Scene& scene = GetGameObject().GetScene();
    // Nothing is drawn here, so the screens are laid out only when a button is looked for.
    if (Engine::UiSystem* ui = scene.FindSystem<Engine::UiSystem>(); ui && !ui->Drawing()) ui->Layout();
    const auto point = UI::ButtonLocator::PressablePoint(scene, name);
    if (!point) return false;
    tapAt = *point;
    tapFrames = TapLength;
    Engine::Input::InjectTouch(FingerId, Engine::TouchEvent::Down, tapAt);
    return true;
}

void SessionRecorder::Update() {
    Core::Meta* session = meta.Get();
    if (!session || !session->IsSetUp()) return;

    if (tapFrames > 0) {
        if (--tapFrames == 0) Engine::Input::InjectTouch(FingerId, Engine::TouchEvent::Up, tapAt);
    } else {
        // Buttons are looked for only where the flow waits for one: a scene search costs, and a
        // match has thousands of objects.
        const Engine::Scene& scene = GetGameObject().GetScene();
        switch (session->GamePlace()) {
        case Model::GamePlace::Menu: {
            if (AnswerPopup()) break;
            const bool popup = UI::ButtonLocator::IsShown(scene, "NoInternetConnectionPopup");
            if (popup && !popupWasShown) ++gatedPlays;
            popupWasShown = popup;
            // The menu stands for a moment, as it does for a player: the new car has run its
            // first frame before play is pressed.
            if (popup)
                TapButton("reconnectionButton");
            else if (matchesPlayed < settings.Matches && ++menuFrames > MenuFrames && TapButton("playButton"))
                menuFrames = 0;
            break;
        }
        case Model::GamePlace::Pregame:
            if (AnswerPopup()) break;
            if (!TapButton("nextStepButton")) TapButton("closeAreaButton");
            break;
        case Model::GamePlace::FinalScreen:
            // Continue once the places are known and the button is there (skip comes after
            // its delay); looked for a few times a second.
            if (decided && ++menuFrames % 6 == 0 && (TapButton("skipAdButton") || TapButton("continueButton"))) {
                menuFrames = 0;
                Leave();
            }
            break;
        case Model::GamePlace::Game:
            break;
        }
    }

    if (matchRunning) {
        const double now = Engine::Time::GameTime();
        const Core::Game& game = session->Match();
        // The last bot is frozen as the winner the moment the second-to-last car leaves; that is
        // when the match is decided, although its row comes after the delay.
        if (decidedTime < 0.0 && playerFinished && game.WaitForDelayedResultsUpdate()) decidedTime = now;
        if (playerFinished && game.Bots().empty() && decidedTime < 0.0) decidedTime = now;
        if (MatchDecided())
            Decide(false);
        else if (now - startTime >= settings.TimeLimitSeconds)
            Decide(true);
    }
}

bool SessionRecorder::MatchDecided() const {
    if (!playerFinished) return false;
    // Every car has its row: the player won, the last bot fell, or the frozen winner was declared.
    return static_cast<int>(meta->Match().OutOfPlayCars().size()) >= carsInMatch;
}

void SessionRecorder::LateUpdate() {
    if (matchRunning) CountRockets();
}

void SessionRecorder::Decide(bool byClock) {
    Core::Meta& session = *meta;
    const bool playerWasOut = playerFinished;
    if (byClock) {
        const int botsLeft = static_cast<int>(session.Match().Bots().size());
        current.CarsByClock = botsLeft + (playerFinished ? 0 : 1);
        // Scored as if the player left now: behind every bot still in play.
        if (!playerFinished) session.FinishGame(botsLeft + 1, false);
        current.LengthSeconds = settings.TimeLimitSeconds;
    } else {
        current.LengthSeconds = (decidedTime >= 0.0 ? decidedTime : Engine::Time::GameTime()) - startTime;
    }
    // A player who finished behind the first place fell out; a winner did not.
    current.CarsFallen = current.BotFalls + (playerWasOut && current.Place > 1 ? 1 : 0);

    CountRockets();
    // A rocket that hit in this very frame is still there, marked exploded; the ones still flying
    // count as fired, not as hits.
    for (const RocketWatch& watch : rockets)
        if (watch.exploded) ++current.RocketHits;
    rockets.clear();
    watchedBots.clear();
    matchRunning = false;
    decided = true;
}

void SessionRecorder::Leave() {
    // The tap on the final screen's button is under way: it removes the bots still driving and
    // goes back to the menu.
    Core::Meta& session = *meta;
    decided = false;
    current.Balance = session.Profile().SoftMoney();
    current.InterstitialShown = session.AfterMatchInterstitialsAsked() > interstitialsBefore;
    current.BannerShown = session.BannersShownAfterMatch() > bannersBefore;
    current.RatingPromptDue = session.RatingPromptsDue() > ratingPromptsBefore;
    rows.push_back(current);
    ++matchesPlayed;
    MatchFinished.Raise(rows.back());
}

void SessionRecorder::WatchBots() {
    watchedBots.clear();
    for (const auto& bot : meta->Match().Bots()) {
        Core::BotCar* b = bot.Get();
        if (!b) continue;
        watchedBots.push_back({bot, -1.0});
        // Subscribed after the match controller, so these run after it has handled the event.
        b->Hit.Subscribe([this](Core::Car& me, Core::Car& other) { OnBotHit(me, other); });
        b->HitWithGloves.Subscribe([this](Core::Car& me, Core::Car& other) { OnBotHit(me, other); });
        b->FallOut.Subscribe([this](Core::Car& fallen) { OnBotFallOut(fallen); });
    }
}

void SessionRecorder::OnBotHit(Core::Car& me, Core::Car& other) {
    if (!matchRunning || dynamic_cast<Core::BotCar*>(&other) == nullptr) return;
    for (BotWatch& watch : watchedBots)
        if (watch.bot.Get() == &me) watch.lastBotHit = Engine::Time::GameTime();
}

void SessionRecorder::OnBotFallOut(Core::Car& bot) {
    if (!matchRunning) return;
    ++current.BotFalls;
    const double knockoutSeconds = static_cast<double>(meta->Config().TimeToScoreKnockout());
    for (const BotWatch& watch : watchedBots)
        if (watch.bot.Get() == &bot && watch.lastBotHit >= 0.0 &&
            Engine::Time::GameTime() - watch.lastBotHit < knockoutSeconds)
            ++current.BotFallsAfterBotHit;
}

void SessionRecorder::CountRockets() {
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
    const Engine::Transform* container = meta->Match().CarsContainer();
    if (!container) return;
    for (const Engine::Transform* child : container->Children()) {
        Core::Bonuses::Rocket* rocket = child->GetGameObject().GetComponent<Core::Bonuses::Rocket>();
        if (!rocket || !rocket->IsLaunched()) continue;
        const bool known =
            std::any_of(rockets.begin(), rockets.end(), [&](const RocketWatch& w) { return w.rocket.Get() == rocket; });
        if (known) continue;
        rockets.push_back({rocket, rocket->IsRocketExploded()});
        ++current.RocketsFired;
    }
}

}  // namespace Quorvane::Tools
