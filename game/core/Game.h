#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameField.h"
#include "game/core/IGame.h"
#include "game/ui/RacerInfo.h"

namespace Engine {
class GameObject;
class Scene;
class Transform;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
struct LevelInfo;
class TrailConfig;
}  // namespace Quorvane::Configuration

namespace Quorvane::Core {

class BotCar;
class Car;
class FollowCamera;
class IMeta;
class MatchObserver;

/// The match controller: runs one match at a time and keeps the scene ready between matches.
/// A plain object that the session creates once and keeps for the app's life, forwarding the
/// frame tick to `Update` and the physics step to `FixedUpdate`. It owns the floor field, the
/// player's car and the bots, the results of the running match and the haptic and camera
/// reactions to what happens on the field. Screens see it through `IGame`.
///
/// Rules of a match: the player and the bots start evenly spaced on one circle facing the centre;
/// a car that reaches the ground is out and gets the worst place still free; when the player is
/// out the session is told (`IMeta::FinishGame`) and the bots play on; the last bot left after
/// the player is frozen and declared winner after `updateResultsDelay`; when the player is the
/// last car the player wins at once. Main thread only; car callbacks arrive in the physics step.
class Game : public IGame {
public:
    /// Builds the field in the scene of `followCamera`. `meta`, `config` and `followCamera` must
    /// outlive the match controller.
    Game(IMeta& meta, const Configuration::GameConfig& config, FollowCamera& followCamera);
    ~Game() override;

    // ---- Called by the session ----
    /// The idle scene of a level block: the field at rest, its scenery and a fresh player car at
    /// the start point with the profile's skin and trail. At start-up and on every return to the
    /// menu; the results of the last match are cleared.
    void Setup(const Configuration::LevelInfo& levelInfo);
    /// `botsCount` bots on the circle, standing still, with names, skins, trails, gloves and
    /// rockets drawn by the rules; `botTargetSpawnFieldPercent` (0 .. 1) is their target fraction.
    void SetupBots(int botsCount, float botTargetSpawnFieldPercent);
    /// Reward offers, while the player's car stands in the menu or before the start.
    void GivePlayerGlovesBooster();
    void GivePlayerRocketBooster();
    /// Sets every car in motion.
    void Start();
    /// Every frame, also between matches: the delayed winner, the tiles, the engine pitch.
    void Update();
    /// Every physics step: the bots' drivers.
    void FixedUpdate();

    // ---- Called by the store ----
    /// Puts the skin template named `skinName` on the player's car and keeps the choice in the
    /// profile; an unknown name logs "Skin with name <name> is not exist" and changes nothing.
    void SetPlayerSkin(const std::string& skinName);
    /// Puts `trailConfig` (an entry of the configuration's trails, compared by identity) on the
    /// player's car, plays the preview circle and keeps the choice in the profile; a trail that is
    /// not in the configuration logs "Trails with name <name> is not exist" and changes nothing.
    void SetPlayerTrail(const Configuration::TrailConfig& trailConfig);

    // ---- IGame ----
    const std::vector<Engine::Ref<BotCar>>& Bots() const override { return bots; }
    const std::vector<UI::RacerInfo>& OutOfPlayCars() const override { return outOfPlayCars; }
    void TurnPlayerCar(float direction) override;
    void PlayerStopTurn() override;
    void TapOnScreen() override;
    void FinishGameForBots() override;

    /// The player's car was given the gloves, the rocket (reward offers).
    Engine::Event<> PlayerGotGloves;
    Engine::Event<> PlayerGotRocket;

    /// The player car's transform (nullptr before the first `Setup`).
    Engine::Transform* PlayerTransform() const;
    bool DoesPlayerHasGloves() const;
    bool DoesPlayerHasRocket() const;
    /// From `Start` until the player's match ends.
    bool IsPlaying() const { return isPlaying; }
    Car* PlayerCar() const;
    /// The player's car is out in the current match.
    bool PlayerDead() const { return playerDead; }
    bool PlayerInAir() const { return playerInAir; }
    /// The player is out, one bot is left and it is waiting to be declared winner.
    bool WaitForDelayedResultsUpdate() const { return waitForDelayedResultsUpdate; }
    // ---- The field ----
    /// Once, from the constructor.
    void GenerateField() { field.GenerateField(); }
    /// Before every new scene setup.
    void ResetField() { field.ResetField(); }
    /// Every frame while the player's match runs, and after it while bots are still in play.
    void UpdateHexagons() { field.UpdateHexagons(); }
    /// Subscribed to every car's `TouchedHexagon`.
    void CarOnTouchedHexagon(Engine::GameObject& hexagonGO) { field.CarOnTouchedHexagon(hexagonGO); }
    /// `hexagons` (every tile, by its scene object) and `touchedHexagons` (the tiles in motion).
    const GameField& Field() const { return field; }
    /// "Cars container": cars are spawned under it and fired rockets fly under it.
    Engine::Transform* CarsContainer() const;
    /// The scenery of the current level block.
    Engine::GameObject* Environment() const { return environment.Get(); }

    /// Who hears what decides each match (the replay recorder or player); nullptr: nobody. It must
    /// outlive the match controller or be set back to nullptr first.
    void SetObserver(MatchObserver* value) { observer = value; }
    MatchObserver* Observer() const { return observer; }

    /// `elementsCount` distinct values of 0 .. totalCount - 1 in the order drawn (fewer when
    /// there are not enough), each draw uniform over the values left.
    static std::vector<int> GetRandomElements(int totalCount, int elementsCount);

private:
    struct BotSubscriptions {
        Engine::EventToken touched = 0;
        Engine::EventToken fallOut = 0;
    };

    const Configuration::TrailConfig* SelectTrail() const;
    void CarOnFallOut(Car& car);
    void FinishGame(bool win);
    void DisposeCar(Car& car, Engine::EventToken touched, Engine::EventToken fallOut);
    void ChaseFirstAliveBot();
    void UpdateResultsTable();
    void PlayWinEffect(Car& winner);
    void AddResult(std::string name, int place);

    void SetPlayerInAir();
    void SetPlayerOnGround();
    void OnPlayerHit(Car& me, Car& other);
    void OnPlayerHitWithGloves(Car& me, Car& other);
    void ProcessCollision(Car& other);
    void OnPlayerJumped();
    void HandleTurnVibration();
    static void HandleHitVibration();
    /// Seconds since the last hit of the player on `car`, or a negative value when there was none.
    const double* CollisionTime(const Car& car) const;
    void UnsubscribePlayer();

    IMeta& meta;
    const Configuration::GameConfig& config;
    Engine::Scene& scene;
    std::vector<Engine::Ref<BotCar>> bots;
    std::vector<BotSubscriptions> botSubscriptions;
    std::vector<UI::RacerInfo> outOfPlayCars;
    Engine::Ref<Engine::GameObject> carsContainer;
    Engine::Ref<FollowCamera> followCamera;
    Engine::EventToken askForNewBotTargetToken = 0;
    GameField field;
    /// For each car the player has hit, the game time of the latest hit (a handful of entries).
    std::vector<std::pair<Engine::Ref<Car>, double>> collisionToTime;
    Engine::Ref<Car> playerCar;
    struct PlayerSubscriptions {
        Engine::EventToken touched = 0;
        Engine::EventToken lostTouch = 0;
        Engine::EventToken fallOut = 0;
        Engine::EventToken hit = 0;
        Engine::EventToken hitWithGloves = 0;
        Engine::EventToken jumped = 0;
        Engine::EventToken onGround = 0;
    } playerSubscriptions;
    bool isPlaying = false;
    bool playerDead = false;
    float updateRaceResultsTimer = 0.0f;
    bool waitForDelayedResultsUpdate = false;
    float turnVibrationTimer;
    bool vibratesNow = false;
    float vibrationDuration;
    bool playerInAir = false;
    Engine::Ref<Engine::GameObject> environment;
    MatchObserver* observer = nullptr;
};

}  // namespace Quorvane::Core
