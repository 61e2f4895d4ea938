#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class Car;
}

namespace Quorvane::Core::Bonuses {

/// The rocket booster: a launcher on the roof of a car with two rocket slots, left and right, that
/// fire homing rockets at rivals in front of the car one slot after the other, and reload each
/// slot after `rocketReloadTime`. Owned by its car once mounted (`Car::AddRocketBooster`).
class RocketLauncher {
public:
    /// Side of a slot on the launcher (mirrors the configured x offset).
    enum class PositionX : std::int8_t { Left = -1, Right = 1 };
    class LoaderRocket;

    /// One rival in the firing cone, as `ScanSpace` reports it.
    struct Candidate {
        Car* car = nullptr;
        /// From the launcher; reported, never used to choose.
        float distance = 0.0f;
        /// Degrees off the launcher's forward direction, 0 to 180.
        float angle = 0.0f;
    };

    /// Builds the "RocketLauncher" object on `rocketOwner` with both slots loaded (left first).
    /// Fired rockets are moved under `carsContainer`.
    RocketLauncher(const Configuration::GameConfig& config, Car& rocketOwner, bool isOwnerPlayer,
                   Engine::Transform& carsContainer);
    ~RocketLauncher();
    RocketLauncher(const RocketLauncher&) = delete;
    RocketLauncher& operator=(const RocketLauncher&) = delete;

    /// The cars this launcher may aim at. Entries whose car has been destroyed stay and are skipped.
    std::vector<Engine::Ref<Car>> carsEnemies;

    void SetupStartGame(std::vector<Engine::Ref<Car>> enemies) { carsEnemies = std::move(enemies); }
    /// Mounts the launcher on `car`: at half the height and half the length of its body's box
    /// (the body mesh's own bounds, scaled), on the car's centre line.
    void SetupOn(Car& car);
    /// One frame of reloading and firing; the car calls it every frame while its race runs.
    void TryShot();
    /// The rivals within `rocketAutoTargetWatchingAngle` of the launcher's forward direction (the
    /// edge included), in the order of `carsEnemies`. The list is reused: valid until the next scan.
    const std::vector<Candidate>& ScanSpace();
    /// Fires the front slot at `target` and puts that slot at the back of the drum.
    void LaunchRocket(Car& target);

    /// The launcher's object (empty once the car is gone).
    Engine::GameObject* LauncherObject() const { return rocketLauncher.Get(); }
    /// The slot that fires next (0) and the other one (1).
    LoaderRocket& DrumSlot(int index) const;
    float ShotTimeout() const { return shotTimeout; }

private:
    bool isOwnerPlayer;
    const Configuration::GameConfig& config;
    Engine::Ref<Car> rocketOwner;
    Engine::Ref<Engine::Transform> carsContainer;
    Engine::Ref<Engine::GameObject> rocketLauncher;
    /// A first-in-first-out queue of exactly two slots: `rocketDrum[drumFront]` fires next.
    std::array<std::unique_ptr<LoaderRocket>, 2> rocketDrum;
    int drumFront = 0;
    /// Seconds since the last shot; the largest float at first, so the first shot needs no wait.
    float shotTimeout;
    std::vector<Candidate> candidates;
};

}  // namespace Quorvane::Core::Bonuses
