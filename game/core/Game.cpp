/*
 * Runs a match by reacting to events of the cars it spawned. Setup puts a fresh player car in the
 * scene and subscribes to it, SetupBots adds the opponents, and Start sets them moving, so the
 * calls belong in that order. From then on CarOnFallOut drives the match: it takes a fallen bot
 * out of play or ends the player's match through FinishGame, and the number of bots left gives the
 * place. Update completes what was left pending, such as the delayed winner, and keeps tiles and
 * engine sound going. bots and botSubscriptions are parallel lists that must change together, and
 * FinishGameForBots empties both.
 */
#include "game/core/Game.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "game/configuration/BotNames.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "game/configuration/TrailConfig.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/IMeta.h"
#include "game/core/MatchObserver.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/bonuses/RocketLauncher.h"
#include "game/sdk/Haptics.h"

namespace Quorvane::Core {

namespace {

// Serves as "long enough ago" for the turn vibration timer: it exceeds any pause, and adding a
// physics step to it rounds back to the same value, so it neither overflows nor drifts.
constexpr float LargestFloat = std::numeric_limits<float>::max();
/// The name of the player's row in the results.
constexpr const char* PlayerRowName = "Player";
/// Radians to degrees, as the spawn circle turns the bots.
constexpr float SpawnDegreesPerRadian = 57.29578f;
/// Spawned effects live this long.
constexpr float EffectLifetimeSeconds = 3.0f;

bool Contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Returns a reference, so the fallback for a trail without a template is static: a local string
// would be gone by the time the caller reads it.
const std::string& TrailName(const Configuration::TrailConfig& trail) {
    static const std::string none;
    return trail.Trail() ? trail.Trail()->Name() : none;
}

}  // namespace

// field is built from the members scene and config, so both must stay declared before it in the
// class. The vibration timer starts at the largest float so that the first sharp turn on the
// ground taps at once.
Game::Game(IMeta& meta, const Configuration::GameConfig& config, FollowCamera& followCamera)
    : meta(meta),
      config(config),
      scene(followCamera.GetScene()),
      followCamera(&followCamera),
      field(scene, config),
      turnVibrationTimer(LargestFloat),
      vibrationDuration(static_cast<float>(Sdk::Haptics::LightTapDurationMs) / 1000.0f) {
    // The callback captures this, so the token is kept and handed back in the destructor; the
    // camera may outlive this object.
    askForNewBotTargetToken = followCamera.AskForNewBotTarget.Subscribe([this] { ChaseFirstAliveBot(); });
    GenerateField();
    carsContainer = scene.CreateObject("Cars container");
    // A row per car the player bumps into, kept through a match: room for a full field of cars.
    collisionToTime.reserve(32);
}

Game::~Game() {
    if (FollowCamera* camera = followCamera.Get()) camera->AskForNewBotTarget.Unsubscribe(askForNewBotTargetToken);
    UnsubscribePlayer();
    // Token i belongs to bot i. A bot whose reference is already empty is skipped, as there is no
    // event left to unsubscribe from.
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (BotCar* bot = bots[i].Get()) {
            bot->TouchedHexagon.Unsubscribe(botSubscriptions[i].touched);
            bot->FallOut.Unsubscribe(botSubscriptions[i].fallOut);
        }
    }
}

// ---- Setting the scene up ----

void Game::Setup(const Configuration::LevelInfo& levelInfo) {
    // The observer hears of the setup before anything in the scene changes. Bots still in play are
    // not removed here; FinishGameForBots does that.
    if (observer) observer->OnSetup(*this, levelInfo);
    if (Car* old = playerCar.Get()) {
        UnsubscribePlayer();
        old->DeleteParticles();
        // The car hangs under its pivot once it has run a frame: both go, or the pivot would be
        // left behind in the scene after every match.
        Engine::GameObject* pivot = old->DummyPivotObject();
        // The pivot was fetched just above because it is reached through the car, which is given
        // up here.
        scene.Destroy(old->GetGameObject());
        if (pivot) scene.Destroy(*pivot);
    }
    playerCar.Reset();

    ResetField();

    if (Engine::GameObject* previous = environment.Get()) scene.Destroy(*previous);
    environment.Reset();
    if (levelInfo.Environment) environment = scene.Instantiate(*levelInfo.Environment);

    // The start point is angle 0 of the circle SetupBots uses: sin 0 = 0 and -cos 0 = -1 give (0,
    // height, -radius). Changing one formula without the other would break the even spacing.
    Engine::GameObject& carObject =
        scene.Instantiate(*config.CarPrefab(), glm::vec3(0.0f, config.FieldHeight(), -config.BotsSpawnRadius()),
                          Engine::Rotation::Identity(), CarsContainer());
    // The prefab must carry a Car component: the pointer is used below without a check.
    Car* car = carObject.GetComponent<Car>();
    playerCar = car;

    const Model::Player& player = meta.Player();
    Engine::TemplatePtr skin;
    // The first skin with the profile's name wins. If none matches, skin stays null and the car is
    // set up with no skin object.
    for (const Engine::TemplatePtr& candidate : config.Skins())
        if (candidate && candidate->Name() == player.Skin) {
            skin = candidate;
            break;
        }
    // Unlike the skin, the trail has a fallback: a profile name that matches no entry leaves the
    // default trail in place.
    const Configuration::TrailConfig* trail = &config.DefaultTrail();
    for (const Configuration::TrailConfig& candidate : config.AllTrails())
        if (candidate.Trail() && candidate.Trail()->Name() == player.Trail) {
            trail = &candidate;
            break;
        }
    car->Setup(config, false, skin ? &scene.Instantiate(*skin) : nullptr, trail);

    // Each token is kept so that the subscription can be ended one by one in FinishGame or all
    // together in UnsubscribePlayer. onGround is not set here; SetPlayerInAir fills it when the
    // car leaves the tiles.
    playerSubscriptions.touched =
        car->TouchedHexagon.Subscribe([this](Engine::GameObject& tile) { CarOnTouchedHexagon(tile); });
    playerSubscriptions.lostTouch = car->LostTouchWithPlatform.Subscribe([this] { SetPlayerInAir(); });
    playerSubscriptions.fallOut = car->FallOut.Subscribe([this](Car& fallen) { CarOnFallOut(fallen); });
    playerSubscriptions.hit = car->Hit.Subscribe([this](Car& me, Car& other) { OnPlayerHit(me, other); });
    playerSubscriptions.hitWithGloves =
        car->HitWithGloves.Subscribe([this](Car& me, Car& other) { OnPlayerHitWithGloves(me, other); });
    playerSubscriptions.jumped = car->Jumped.Subscribe([this] { OnPlayerJumped(); });
    // This is a plain callback slot and not an event, so it has no token; UnsubscribePlayer clears
    // it by assigning nullptr.
    car->HitWithRocket = [] { HandleHitVibration(); };

    playerDead = false;
    playerInAir = false;
    if (FollowCamera* camera = followCamera.Get()) camera->SetTarget(*car);
    outOfPlayCars.clear();
}

// Needs the player car from Setup: SelectTrail avoids its trail and the armed bots take it as an
// enemy. New bots are appended to those already listed. A negative count is treated as zero, which
// leaves both loops idle.
void Game::SetupBots(int botsCount, float botTargetSpawnFieldPercent) {
    if (observer) observer->OnSetupBots(*this, botsCount, botTargetSpawnFieldPercent);
    botsCount = std::max(botsCount, 0);
    const auto& names = Configuration::BotNames::Values();
    // Picks are distinct indices into the name table, so names repeat only when there are more
    // bots than names. The table must not be empty when there are bots, since the pick is taken
    // modulo the number of picks.
    const std::vector<int> namePicks = GetRandomElements(static_cast<int>(names.size()), botsCount);
    // Gloves take two steps: a rounded share of the bots become candidates, then each candidate
    // draws its own chance in the loop. With a share of 0.3 and 9 bots, 2.7 rounds to 3
    // candidates, so at most 3 bots get gloves.
    const std::vector<int> glovesCandidates =
        GetRandomElements(botsCount, Engine::Mathf::RoundToInt(config.GlovesBotPercent() * static_cast<float>(botsCount)));

    bots.reserve(bots.size() + static_cast<std::size_t>(botsCount));
    botSubscriptions.reserve(bots.capacity());
    // Every car that can be out gets a row: keep the rows from allocating during the match.
    outOfPlayCars.reserve(outOfPlayCars.size() + static_cast<std::size_t>(botsCount) + 1);

    // The extra one is the player's slot at angle 0. With 3 bots the step is a quarter turn, and
    // since the angle grows before its first use, the bots stand at 90, 180 and 270 degrees.
    const float step = 2.0f * Engine::Mathf::Pi / static_cast<float>(botsCount + 1);
    float angle = 0.0f;
    int trailsGiven = 0;
    const auto& skins = config.Skins();
    for (int j = 0; j < botsCount; ++j) {
        angle += step;
        const glm::vec3 position(std::sin(angle) * config.BotsSpawnRadius(), config.FieldHeight(),
                                 -std::cos(angle) * config.BotsSpawnRadius());
        // The turn is the negated angle, so each bot looks back at the centre. The bot at 90
        // degrees stands at (radius, height, 0) and is turned by -90.
        const glm::quat rotation = Engine::Rotation::Euler(0.0f, -angle * SpawnDegreesPerRadian, 0.0f);
        BotCar* bot = scene.Instantiate(*config.BotCarPrefab(), position, rotation, CarsContainer()).GetComponent<BotCar>();

        const float r = Engine::Random::Range(0.0f, 1.0f);
        const Configuration::TrailConfig* trail = nullptr;
        // Both the number of trails and the chance aim at just over half of the bots. With 9 bots,
        // 9 / 2 is 4, so the chance is 5/9 and the count check lets trails 0 to 4 through, five at
        // most. A lone bot has a chance of 1/1. The draw r is made even after the limit is
        // reached.
        if (trailsGiven <= botsCount / 2 &&
            r <= static_cast<float>(botsCount / 2 + 1) / static_cast<float>(botsCount)) {
            trail = SelectTrail();
            ++trailsGiven;
        }
        // Skins are drawn independently, so several bots may share one. The list must hold at
        // least one valid template.
        const Engine::TemplatePtr& skin = skins[static_cast<std::size_t>(Engine::Random::Index(static_cast<int>(skins.size())))];
        const bool hasGloves =
            Contains(glovesCandidates, j) ? Engine::Random::Value() < config.HasGlovesChance() : false;

        bot->Setup(config, hasGloves, &scene.Instantiate(*skin), trail);
        // More bots than nicknames would repeat names; the table is far larger than any match.
        bot->SetName(names[static_cast<std::size_t>(namePicks[static_cast<std::size_t>(j) % namePicks.size()])]);
        bot->SetTargetSpawnFieldPercent(botTargetSpawnFieldPercent);

        BotSubscriptions tokens;
        tokens.touched = bot->TouchedHexagon.Subscribe([this](Engine::GameObject& tile) { CarOnTouchedHexagon(tile); });
        tokens.fallOut = bot->FallOut.Subscribe([this](Car& fallen) { CarOnFallOut(fallen); });
        // Both lists grow in the same step, so that an index into one stays valid for the other.
        bots.emplace_back(bot);
        botSubscriptions.push_back(tokens);
    }

    // Rockets need a second loop because a launcher takes all the other bots as enemies, and they
    // exist only once the first loop is done.
    const std::vector<int> rocketCandidates =
        GetRandomElements(botsCount, Engine::Mathf::RoundToInt(config.RocketBotPercent() * static_cast<float>(botsCount)));
    const int matches = meta.Player().MatchesCount;
    const int firstRocketMatch = config.RocketBonusStartWithMatch();
    for (int i = 0; i < botsCount; ++i) {
        // With a first rocket match of 5, a count of 3 arms nobody and makes no draw, a count of 4
        // arms every candidate, and from 5 on the draw decides among the candidates.
        if (matches < firstRocketMatch - 1) continue;
        // The draw is made for every bot once rockets are due, so the sequence of draws does not
        // depend on who is a candidate; in the first rocket match every candidate is armed.
        const bool drawn = Engine::Random::Value() < config.HasRocketChance();
        if (!(drawn || matches == firstRocketMatch - 1) || !Contains(rocketCandidates, i)) continue;
        BotCar* bot = bots[static_cast<std::size_t>(i)].Get();
        std::vector<Engine::Ref<Car>> enemies;
        enemies.reserve(bots.size());
        for (std::size_t k = 0; k < bots.size(); ++k)
            if (k != static_cast<std::size_t>(i)) enemies.emplace_back(bots[k].Get());
        enemies.emplace_back(playerCar.Get());
        auto launcher = std::make_unique<Bonuses::RocketLauncher>(config, *bot, false, *CarsContainer());
        launcher->carsEnemies = std::move(enemies);
        bot->AddRocketBooster(std::move(launcher));
    }
}

// Draws without replacement by removing each pick from the list of values left. From 0 to 4,
// drawing index 1 twice gives 1 and then 2, because the list is 0, 2, 3, 4 after the first pick. A
// count of zero or less gives an empty list.
std::vector<int> Game::GetRandomElements(int totalCount, int elementsCount) {
    std::vector<int> left;
    left.reserve(static_cast<std::size_t>(std::max(totalCount, 0)));
    for (int i = 0; i < totalCount; ++i) left.push_back(i);
    std::vector<int> picked;
    picked.reserve(static_cast<std::size_t>(std::clamp(elementsCount, 0, std::max(totalCount, 0))));
    for (int n = 0; n < elementsCount && !left.empty(); ++n) {
        const auto index = static_cast<std::size_t>(Engine::Random::Index(static_cast<int>(left.size())));
        picked.push_back(left[index]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return picked;
}

// Picks a random trail that is neither the default one nor the one on the player's car, so that
// the player stays recognisable by trail. Without a player car only the default is ruled out.
const Configuration::TrailConfig* Game::SelectTrail() const {
    const auto& trails = config.AllTrails();
    const Car* car = playerCar.Get();
    const std::string* playerTrail = car && car->CarTrail() ? &TrailName(*car->CarTrail()) : nullptr;
    const std::string& defaultTrail = TrailName(config.DefaultTrail());
    // Trails are known by their template's name: the default trail may also be listed among the
    // ordinary ones, as its own entry.
    const auto eligible = [&](const Configuration::TrailConfig& trail) {
        const std::string& name = TrailName(trail);
        return name != defaultTrail && (!playerTrail || name != *playerTrail);
    };
    // Without a single eligible trail the draw below would never end: such a bot gets none.
    if (std::none_of(trails.begin(), trails.end(), eligible)) return nullptr;
    // Redraws until an eligible entry comes up, which keeps the choice uniform among the eligible
    // ones. The number of random draws therefore varies from call to call.
    for (;;) {
        const auto& pick = trails[static_cast<std::size_t>(Engine::Random::Index(static_cast<int>(trails.size())))];
        if (eligible(pick)) return &pick;
    }
}

void Game::GivePlayerGlovesBooster() {
    if (observer) observer->OnGivePlayerGloves();
    if (Car* car = playerCar.Get()) car->AddGlovesBooster();
    PlayerGotGloves.Raise();
}

// The launcher gets no enemies here. Start hands them over, so the offer can be taken before the
// bots exist.
void Game::GivePlayerRocketBooster() {
    if (observer) observer->OnGivePlayerRocket();
    if (Car* car = playerCar.Get())
        car->AddRocketBooster(std::make_unique<Bonuses::RocketLauncher>(config, *car, true, *CarsContainer()));
    PlayerGotRocket.Raise();
}

// The bots must already be in place, because the player's launcher receives its enemies here from
// the current list.
void Game::Start() {
    if (observer) observer->OnStart();
    isPlaying = true;
    Car* car = playerCar.Get();
    if (car) {
        // The player's launcher, if any, aims at the bots as they are now.
        std::vector<Engine::Ref<Car>> enemies;
        enemies.reserve(bots.size());
        for (const auto& bot : bots) enemies.emplace_back(bot.Get());
        car->SetupRocketLauncher(enemies);
        car->StartMotion();
    }
    for (const auto& bot : bots)
        if (BotCar* b = bot.Get()) b->StartMotion();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEngine();
}

// ---- Ticks ----

void Game::Update() {
    if (observer) observer->OnFrame(*this);
    UpdateResultsTable();
    if (isPlaying) {
        UpdateHexagons();
        if (SoundManager* sound = SoundManager::Instance()) {
            const Car* car = playerCar.Get();
            const Engine::Rigidbody* body = car ? car->RigidBody() : nullptr;
            // Both sides of the ratio are squared, which spares a square root: at half the top
            // speed the sound gets 0.25, not 0.5. A limit of zero gives 0 instead of a division by
            // zero.
            const float speedSqr = body ? Engine::Vec::SqrMagnitude(body->Velocity()) : 0.0f;
            sound->SetRelativeVelocity(config.MaxVelocitySqr() > 0.0f ? speedSqr / config.MaxVelocitySqr() : 0.0f);
        }
    } else if (!bots.empty()) {
        // The tiles also run before Start once bots are placed, and after the player is out for as
        // long as the list holds a bot, the declared winner included.
        UpdateHexagons();
    }
}

void Game::FixedUpdate() {
    if (observer) observer->OnFixedStep(*this);
    // Does not depend on isPlaying, so the bots go on driving after the player is out.
    for (std::size_t i = 0; i < bots.size(); ++i)
        if (BotCar* bot = bots[i].Get()) bot->UpdateSteering();
}

void Game::UpdateResultsTable() {
    if (!waitForDelayedResultsUpdate) return;
    // The delay has to be exceeded, not just reached. With a delay of 1 s and frames of 0.5 s the
    // timer reads 0.5, 1.0 and 1.5 after three calls, and the fourth declares the winner.
    if (updateRaceResultsTimer <= config.UpdateResultsDelay()) {
        updateRaceResultsTimer += Engine::Time::DeltaTime();
        return;
    }
    waitForDelayedResultsUpdate = false;
    updateRaceResultsTimer = 0.0f;
    BotCar* winner = bots.empty() ? nullptr : bots.front().Get();
    // The frozen bot cannot leave play by itself (its fall in the step it was frozen already
    // cancels the wait); without a winner there is nothing to declare.
    if (!winner) return;
    AddResult(winner->BotName(), 1);
    UpdateRaceResults.Raise(outOfPlayCars);
    PlayWinEffect(*winner);
}

// The effect is placed once, 3 units above the car, and is not attached to it. Without a
// configured effect nothing happens.
void Game::PlayWinEffect(Car& winner) {
    const Engine::TemplatePtr& effect = config.WinEffect();
    if (!effect) return;
    Engine::GameObject& made = scene.Instantiate(*effect);
    made.GetTransform().SetPosition(winner.GetTransform().Position() + glm::vec3(0.0f, 3.0f, 0.0f));
    scene.Destroy(made, EffectLifetimeSeconds);
}

void Game::AddResult(std::string name, int place) {
    outOfPlayCars.emplace_back(std::move(name), place, config.GetMoneyPrize(place));
}

// ---- Cars leaving play ----

void Game::CarOnFallOut(Car& car) {
    if (&car == playerCar.Get()) {
        // A car that already won stands still; a fall reported in the same step as the win (both
        // touched the ground together) must not end the player's match a second time.
        if (!isPlaying || playerDead) return;
        FinishGame(false);
    } else {
        const auto found = std::find_if(bots.begin(), bots.end(), [&](const Engine::Ref<BotCar>& b) { return b.Get() == &car; });
        if (found == bots.end()) return;
        const auto index = static_cast<std::size_t>(found - bots.begin());
        BotCar& bot = **found;

        // A fall counts as the player's knockout when the latest hit is recent enough. With a
        // window of 2 s and a hit at 10.0, a fall at 11.5 counts and one at 12.0 does not, since
        // the comparison is strict.
        if (const double* hitTime = CollisionTime(bot);
            hitTime && Engine::Time::GameTime() - *hitTime < static_cast<double>(config.TimeToScoreKnockout()))
            meta.MissionController().IncrementMissionProgress(Model::MissionType::KnockOut);

        // The name and tokens are copied first: the bot is disposed of and its entries erased
        // below, while the result row and the event still need the name.
        std::string name = bot.BotName();
        const BotSubscriptions tokens = botSubscriptions[index];
        DisposeCar(bot, tokens.touched, tokens.fallOut);
        bots.erase(bots.begin() + static_cast<std::ptrdiff_t>(index));
        botSubscriptions.erase(botSubscriptions.begin() + static_cast<std::ptrdiff_t>(index));

        // The fallen bot is already out of the list, so the place is the number of cars still in
        // play plus one. With 9 bots and the player, the first bot to fall leaves 8 + 1 + 1 =
        // place 10; if the player is already out, 8 bots left give place 9.
        const int place = static_cast<int>(bots.size()) + 1 + (playerDead ? 0 : 1);
        AddResult(name, place);

        if (!bots.empty()) {
            BotFallOut.Raise(name);
            // Index 0 is the bot that ChaseFirstAliveBot gives the camera, so the camera needs a
            // new target only when that one falls.
            if (index == 0 && playerDead) ChaseFirstAliveBot();
        } else {
            // The last bot may fall in the very step it was frozen as the winner (it touched the
            // ground together with the car before it). It keeps the place it fell with, which is
            // the first, and the pending declaration is called off: there is nobody left to
            // declare, and the row must not come twice.
            waitForDelayedResultsUpdate = false;
            updateRaceResultsTimer = 0.0f;
            if (playerDead) {
                if (FollowCamera* camera = followCamera.Get()) camera->StopChasingTarget();
            } else {
                FinishGame(true);
            }
        }
    }

    // Reached after the player's fall as well as a bot's, so it covers both ways to end up with
    // one bot. That bot is stopped here and declared later by UpdateResultsTable; the flag keeps
    // the wait from starting twice.
    if (playerDead && bots.size() == 1 && !waitForDelayedResultsUpdate) {
        if (BotCar* last = bots.front().Get()) {
            last->StopMotion();
            last->DeleteParticles();
        }
        waitForDelayedResultsUpdate = true;
    }
    // Raised last, so that listeners get the rows of the bot and the player together when one fall
    // ends the match for both.
    UpdateRaceResults.Raise(outOfPlayCars);
}

// Needs a live player car. For a loss the player ranks behind the bots left: with 3 in play the
// place is 4. For a win the list is already empty, which gives place 1.
void Game::FinishGame(bool win) {
    isPlaying = false;
    Car& car = *playerCar;
    const int place = static_cast<int>(bots.size()) + 1;
    // The gloves are read here, before a lost car is disposed of below.
    meta.FinishGame(place, car.HasGloves());
    AddResult(PlayerRowName, place);
    car.DeleteParticles();
    if (win) {
        car.StopMotion();
        PlayWinEffect(car);
        FinishGameForBots();
    } else {
        // Each token is swapped for 0 as it is used, so a later UnsubscribePlayer finds no old
        // token to hand back a second time. A winning car skips this and keeps its subscriptions
        // until the next Setup.
        car.Hit.Unsubscribe(std::exchange(playerSubscriptions.hit, 0));
        car.HitWithGloves.Unsubscribe(std::exchange(playerSubscriptions.hitWithGloves, 0));
        car.Jumped.Unsubscribe(std::exchange(playerSubscriptions.jumped, 0));
        car.LostTouchWithPlatform.Unsubscribe(std::exchange(playerSubscriptions.lostTouch, 0));
        if (playerSubscriptions.onGround) car.TouchedHexagon.Unsubscribe(std::exchange(playerSubscriptions.onGround, 0));
        DisposeCar(car, std::exchange(playerSubscriptions.touched, 0), std::exchange(playerSubscriptions.fallOut, 0));
        playerDead = true;
        if (FollowCamera* camera = followCamera.Get()) camera->StayBeforeChasing();
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->StopEngine();
}

// Clears the bots, the pending winner and the recorded hits, whether the player won or leaves
// while bots are still driving. Results stay, as Setup clears them.
void Game::FinishGameForBots() {
    if (observer) observer->OnLeave(*this);
    // Goes from the back so that erasing an entry does not shift those still to be visited, and
    // bots and tokens stay matched at each step.
    for (std::size_t i = bots.size(); i-- > 0;) {
        if (BotCar* bot = bots[i].Get()) DisposeCar(*bot, botSubscriptions[i].touched, botSubscriptions[i].fallOut);
        bots.erase(bots.begin() + static_cast<std::ptrdiff_t>(i));
        botSubscriptions.erase(botSubscriptions.begin() + static_cast<std::ptrdiff_t>(i));
    }
    waitForDelayedResultsUpdate = false;
    updateRaceResultsTimer = 0.0f;
    collisionToTime.clear();
    if (FollowCamera* camera = followCamera.Get()) camera->StopChasingTarget();
}

// Events are cut first, so the car cannot report a touch or a fall to this object once it is given
// up. The pivot is a separate object, fetched through the car before the car is destroyed.
void Game::DisposeCar(Car& car, Engine::EventToken touched, Engine::EventToken fallOut) {
    car.TouchedHexagon.Unsubscribe(touched);
    car.FallOut.Unsubscribe(fallOut);
    car.DeleteParticles();
    Engine::GameObject* pivot = car.DummyPivotObject();
    scene.Destroy(car.GetGameObject());
    if (pivot) scene.Destroy(*pivot);
}

void Game::ChaseFirstAliveBot() {
    if (bots.empty()) return;
    FollowCamera* camera = followCamera.Get();
    BotCar* first = bots.front().Get();
    if (camera && first) camera->ChaseBotTarget(*first);
}

// ---- The store ----

void Game::SetPlayerSkin(const std::string& skinName) {
    Engine::TemplatePtr skin;
    for (const Engine::TemplatePtr& candidate : config.Skins())
        if (candidate && candidate->Name() == skinName) {
            skin = candidate;
            break;
        }
    if (!skin) {
        Engine::Log::Error("{}", "Skin with name " + skinName + " is not exist");
        return;
    }
    Car* car = playerCar.Get();
    // Without a car the choice is not saved either, so the profile changes only together with the
    // car.
    if (!car) return;
    if (observer) observer->OnSetPlayerSkin(skinName);
    car->Setup(config, false, &scene.Instantiate(*skin), nullptr);
    Model::Player& player = meta.Player();
    player.Skin = skinName;
    player.Save();
}

void Game::SetPlayerTrail(const Configuration::TrailConfig& trailConfig) {
    const auto& trails = config.AllTrails();
    // The very entry of the configuration: a copy that merely looks the same is refused.
    const auto found = std::find_if(trails.begin(), trails.end(),
                                    [&](const Configuration::TrailConfig& trail) { return &trail == &trailConfig; });
    if (found == trails.end()) {
        Engine::Log::Error("{}", "Trails with name " + TrailName(trailConfig) + " is not exist");
        return;
    }
    Car* car = playerCar.Get();
    if (!car) return;
    if (observer) observer->OnSetPlayerTrail(TrailName(*found));
    // The car is given the address of the configuration's own entry, so the list of trails must
    // not be rebuilt while the car uses it.
    car->Setup(config, false, nullptr, &*found);
    car->ShowTrail();
    Model::Player& player = meta.Player();
    player.Trail = TrailName(*found);
    player.Save();
}

// ---- The player's input ----

void Game::TurnPlayerCar(float direction) {
    if (observer) observer->OnTurn(direction);
    if (Car* car = playerCar.Get()) car->Turn(direction);
    // The sign of direction does not matter: left and right turns of the same strength vibrate
    // alike.
    if (std::fabs(direction) > config.MinTurnOffsetForVibration()) HandleTurnVibration();
}

void Game::PlayerStopTurn() {
    if (observer) observer->OnStopTurn();
    if (!isPlaying) return;
    if (Car* car = playerCar.Get()) car->StopTurn();
    // Resetting the timer lets the next sharp turn tap at once instead of waiting out the rest of
    // the pause.
    turnVibrationTimer = LargestFloat;
    vibratesNow = false;
}

void Game::TapOnScreen() {
    if (observer) observer->OnTap();
    if (!isPlaying) return;
    if (Car* car = playerCar.Get()) car->Jump();
}

// Alternates between a tap and a pause, timed by one physics step per call, so time passes only
// while sharp turns keep coming. After a tap the timer first runs past the tap's length, then
// restarts for the pause. If the pause ends in the air, the timer runs on and the tap comes with
// the first call after landing.
void Game::HandleTurnVibration() {
    if (vibratesNow) {
        if (turnVibrationTimer > vibrationDuration) {
            turnVibrationTimer = 0.0f;
            vibratesNow = false;
            return;
        }
    } else if (turnVibrationTimer > config.DriftVibrationPause() && !playerInAir) {
        turnVibrationTimer = 0.0f;
        vibratesNow = true;
        Sdk::Haptics::LightTap();
        return;
    }
    turnVibrationTimer += Engine::Time::FixedDeltaTime();
}

void Game::HandleHitVibration() { Sdk::Haptics::HeavyTap(); }

// ---- What happens to the player's car ----

void Game::SetPlayerInAir() {
    playerInAir = true;
    Car* car = playerCar.Get();
    if (!car || playerSubscriptions.onGround) return;
    playerSubscriptions.onGround = car->TouchedHexagon.Subscribe([this](Engine::GameObject&) { SetPlayerOnGround(); });
}

void Game::SetPlayerOnGround() {
    // Runs from inside the event it unsubscribes from, so Event has to allow that. Setting the
    // token to 0 lets the next jump subscribe again.
    if (Car* car = playerCar.Get()) car->TouchedHexagon.Unsubscribe(std::exchange(playerSubscriptions.onGround, 0));
    playerInAir = false;
}

void Game::OnPlayerHit(Car& me, Car& other) {
    (void)me;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayHit();
    ProcessCollision(other);
}

void Game::OnPlayerHitWithGloves(Car& me, Car& other) {
    (void)me;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayHitWithGloves();
    ProcessCollision(other);
}

// Shared by plain and gloved hits. A repeated hit on the same car overwrites its time instead of
// adding a row, so the knockout window in CarOnFallOut counts from the latest hit.
void Game::ProcessCollision(Car& other) {
    meta.MissionController().IncrementMissionProgress(Model::MissionType::Collide);
    const double now = Engine::Time::GameTime();
    auto found = std::find_if(collisionToTime.begin(), collisionToTime.end(),
                              [&](const auto& entry) { return entry.first.Get() == &other; });
    if (found != collisionToTime.end())
        found->second = now;
    else
        collisionToTime.emplace_back(&other, now);
    HandleHitVibration();
}

void Game::OnPlayerJumped() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayJump();
    meta.MissionController().IncrementMissionProgress(Model::MissionType::Jump);
}

// Returns the address of the stored game time of the latest hit, not an elapsed time, and nullptr
// for a car that was never hit. The address points into collisionToTime, so read it before that
// list changes.
const double* Game::CollisionTime(const Car& car) const {
    for (const auto& [hit, time] : collisionToTime)
        if (hit.Get() == &car) return &time;
    return nullptr;
}

// If the car is already gone, its events went with it and the tokens are just forgotten. Either
// way all tokens end at 0, ready for the next car.
void Game::UnsubscribePlayer() {
    Car* car = playerCar.Get();
    if (!car) {
        playerSubscriptions = {};
        return;
    }
    car->TouchedHexagon.Unsubscribe(playerSubscriptions.touched);
    car->LostTouchWithPlatform.Unsubscribe(playerSubscriptions.lostTouch);
    car->FallOut.Unsubscribe(playerSubscriptions.fallOut);
    car->Hit.Unsubscribe(playerSubscriptions.hit);
    car->HitWithGloves.Unsubscribe(playerSubscriptions.hitWithGloves);
    car->Jumped.Unsubscribe(playerSubscriptions.jumped);
    if (playerSubscriptions.onGround) car->TouchedHexagon.Unsubscribe(playerSubscriptions.onGround);
    car->HitWithRocket = nullptr;
    playerSubscriptions = {};
}

// ---- Read access ----

Car* Game::PlayerCar() const { return playerCar.Get(); }

Engine::Transform* Game::PlayerTransform() const {
    Car* car = playerCar.Get();
    return car ? &car->GetTransform() : nullptr;
}

bool Game::DoesPlayerHasGloves() const {
    const Car* car = playerCar.Get();
    return car && car->HasGloves();
}

bool Game::DoesPlayerHasRocket() const {
    const Car* car = playerCar.Get();
    return car && car->HasRocket();
}

// Returns nullptr once the container object is gone, so callers that dereference the result rely
// on it still being in the scene.
Engine::Transform* Game::CarsContainer() const {
    Engine::GameObject* container = carsContainer.Get();
    return container ? &container->GetTransform() : nullptr;
}

}  // namespace Quorvane::Core
