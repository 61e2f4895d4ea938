#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/bonuses/RocketLauncher.h"
#include "game/core/bonuses/Rocket.h"

namespace Quorvane::Core::Bonuses {

/// One rocket slot of a launcher: loaded (a rocket sits on the launcher), fired (the rocket flies
/// off, the slot reloads), the appearance effect in the last `delayBeforeRocketSpawn` seconds of
/// the reload, loaded again with a new rocket after `rocketReloadTime`.
class RocketLauncher::LoaderRocket {
public:
    /// Loads the slot at once (`Charged`).
    LoaderRocket(const Configuration::GameConfig& config, bool isOwnerPlayer, Car& rocketOwner,
                 Engine::Transform& rocketLauncher, PositionX positionX);

    /// Puts a new rocket in the slot, ready to fire.
    void Charged();
    /// Puts the loaded rocket back at the slot's place on the launcher.
    void UpdatePositionRocket();
    /// One frame of reloading (nothing while loaded).
    void LoadingTick();
    /// Moves the rocket off the launcher under `spaceToDetach`, keeping its place in the world.
    void Detach(Engine::Transform& spaceToDetach);
    /// Sends the detached rocket after `car`; the slot starts reloading. Throws std::logic_error
    /// when the rocket was not detached first.
    void Launch(Car& car);

    /// The slot's place on the launcher: the configured offset with x mirrored by the side.
    glm::vec3 RocketPosition() const;
    bool IsLoad() const { return !isReloading; }
    PositionX Side() const { return positionX; }
    /// The rocket in the slot, or the one last fired (empty once it is gone).
    Rocket* CurrentRocket() const { return rocket.Get(); }
    float ReloadTime() const { return reloadTime; }
    /// The reload effect last started (empty once gone).
    Engine::ParticleSystem* LastRocketSpawnVfx() const { return lastRocketSpawnVfx.Get(); }

private:
    bool isOwnerPlayer;
    Engine::Ref<Car> rocketOwner;
    const Configuration::GameConfig& config;
    Engine::TemplatePtr rocketPrefab;
    PositionX positionX;
    Engine::Ref<Engine::Transform> rocketLauncher;
    float reloadTime = 0.0f;
    bool isReloading = false;
    Engine::Ref<Rocket> rocket;
    bool isDetach = false;
    bool isShowVfxRocketSpawn = false;
    Engine::Ref<Engine::ParticleSystem> lastRocketSpawnVfx;
};

}  // namespace Quorvane::Core::Bonuses
