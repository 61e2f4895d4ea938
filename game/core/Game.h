#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameField.h"

namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::Core {

class BotCar;
class Car;
class FollowCamera;
class IMeta;

/// Runs one match at a time and keeps the scene ready between matches: a plain object that the
/// session controller makes once and ticks (`Update` every frame, `FixedUpdate` every physics
/// step). It owns the floor field, the cars of the current setup and the results of the match.
///
/// The floor lives in `field` (GameField.cpp): the tile map `hexagons` and the list of tiles in
/// motion `touchedHexagons`, with the four field operations below. The rest of the match rules
/// (setup, bots, places, haptics) lives in Game.cpp.
class Game {
public:
    /// Stores its collaborators, builds the field (`GenerateField`) and the "Cars container".
    Game(IMeta& meta, const Configuration::GameConfig& config, FollowCamera& followCamera);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- The field ----
    /// Once, from the constructor.
    void GenerateField() { field.GenerateField(); }
    /// Before every new scene setup.
    void ResetField() { field.ResetField(); }
    /// Every frame while the player's match runs, and after it while bots are still in play.
    void UpdateHexagons() { field.UpdateHexagons(); }
    /// Subscribed to every car's `TouchedHexagon`.
    void CarOnTouchedHexagon(Engine::GameObject& hexagonGO) { field.CarOnTouchedHexagon(hexagonGO); }
    const GameField& Field() const { return field; }

private:
    IMeta& meta;
    const Configuration::GameConfig& config;
    /// Bots still in play, in spawn order.
    std::vector<Engine::Ref<BotCar>> bots;
    /// Parent of every car, named "Cars container".
    Engine::Ref<Engine::GameObject> carsContainer;
    FollowCamera& followCamera;
    /// `hexagons` (every tile, by its scene object) and `touchedHexagons` (the tiles in motion).
    GameField field;
    Engine::Ref<Car> playerCar;
};

}  // namespace Quorvane::Core
