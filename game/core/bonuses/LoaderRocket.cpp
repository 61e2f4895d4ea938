/*
 * Runs one rocket slot through its cycle: loaded, detached, launched, reloading, loaded again.
 * Charged fills the slot and resets the state, Detach moves the rocket to another parent, and
 * Launch fires it and starts the reload. LoadingTick then adds up frame time, shows the spawn
 * effect near the end and calls Charged. It has to run once a frame, or the reload time drifts.
 */
#include "game/core/bonuses/LoaderRocket.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Car.h"
#include "game/core/bonuses/Rocket.h"

namespace Quorvane::Core::Bonuses {

RocketLauncher::LoaderRocket::LoaderRocket(const Configuration::GameConfig& config, bool isOwnerPlayer,
                                           Car& rocketOwner, Engine::Transform& rocketLauncher, PositionX positionX)
    : isOwnerPlayer(isOwnerPlayer),
      rocketOwner(rocketOwner),
      config(config),
      rocketPrefab(config.RocketPrefab()),
      positionX(positionX),
      rocketLauncher(rocketLauncher) {
    Charged();
}

glm::vec3 RocketLauncher::LoaderRocket::RocketPosition() const {
    const glm::vec3 offset = config.RocketOffsetOfCarCenter();
    // The slot's enum value scales only the sideways offset; height and depth are the same for
    // each slot.
    return {offset.x * static_cast<float>(positionX), offset.y, offset.z};
}

void RocketLauncher::LoaderRocket::Charged() {
    // Reset ahead of the checks below, so a reload also ends when the launcher, owner or template
    // is missing, and LoadingTick does not retry every frame.
    isReloading = false;
    isDetach = false;
    isShowVfxRocketSpawn = false;
    reloadTime = 0.0f;
    Engine::Transform* launcher = rocketLauncher.Get();
    Car* owner = rocketOwner.Get();
    if (launcher == nullptr || owner == nullptr || !rocketPrefab) return;
    Engine::GameObject& made =
        launcher->GetScene().Instantiate(*rocketPrefab, glm::vec3(0.0f), Engine::Rotation::Identity(), launcher);
    rocket = made.GetComponent<Rocket>();
    if (!rocket) throw std::logic_error("the rocket template " + rocketPrefab->Name() + " carries no Rocket");
    rocket->Setup(*owner, isOwnerPlayer);
    made.GetTransform().SetLocalRotation(Engine::Rotation::Identity());
    // Set as a local pose under the launcher, so the rocket follows the car while it waits in the
    // slot.
    made.GetTransform().SetLocalPosition(RocketPosition());
}

void RocketLauncher::LoaderRocket::UpdatePositionRocket() {
    if (rocket) rocket->GetTransform().SetLocalPosition(RocketPosition());
}

void RocketLauncher::LoaderRocket::LoadingTick() {
    if (!isReloading) return;
    reloadTime += Engine::Time::DeltaTime();
    Engine::Transform* launcher = rocketLauncher.Get();
    // With a reload of 3 s and a delay of 0.5 s the effect starts once 2.5 s have passed; the flag
    // limits it to one per reload.
    if (!isShowVfxRocketSpawn && config.RocketReloadTime() - reloadTime <= config.DelayBeforeRocketSpawn() &&
        launcher != nullptr && config.PrefabRocketSpawnVFX()) {
        if (Engine::ParticleSystem* previous = lastRocketSpawnVfx.Get())
            launcher->GetScene().Destroy(previous->GetGameObject());
        // The effect keeps the template's own rotation; only its place is the slot's.
        Engine::GameObject& effect = launcher->GetScene().Instantiate(*config.PrefabRocketSpawnVFX(), launcher);
        effect.GetTransform().SetLocalPosition(RocketPosition());
        lastRocketSpawnVfx = effect.GetComponentInChildren<Engine::ParticleSystem>();
        if (lastRocketSpawnVfx) lastRocketSpawnVfx->Play();
        isShowVfxRocketSpawn = true;
    }
    // After a long frame the effect and the recharge can both happen in this call. Charged
    // restarts the timer from zero, so time beyond the limit is dropped.
    if (reloadTime >= config.RocketReloadTime()) Charged();
}

void RocketLauncher::LoaderRocket::Detach(Engine::Transform& spaceToDetach) {
    if (rocket) rocket->GetTransform().SetParent(&spaceToDetach, true);
    // Set even when the slot holds no rocket, so that Launch accepts the call and the reload can
    // run.
    isDetach = true;
}

void RocketLauncher::LoaderRocket::Launch(Car& car) {
    isReloading = true;
    if (!isDetach)
        throw std::logic_error(
            fmt::format("<color=red>the Rocket must be Detach before Launch</color> time:{}", Engine::Time::GameTime()));
    if (rocket) rocket->Launch(car, config);
}

}  // namespace Quorvane::Core::Bonuses
