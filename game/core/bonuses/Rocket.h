#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Routine.h"
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class Car;
}

namespace Quorvane::Core::Bonuses {

/// The homing rocket (the component on the rocket template). It sits in a launcher slot until
/// fired, then flies after its target every frame, turning towards it and never lower than
/// `rocketFlingYMin`; it explodes on the first car it touches, in the air once it is older than
/// `rocketDestructionTime`, and vanishes without a trace when its target is gone.
///
/// Its collider is a trigger, off while the rocket rides on the launcher (so that it cannot go
/// off on its own car's roof) and switched on at launch.
class Rocket : public Engine::Component {
public:
    // ---- Set by the template ----
    Engine::Ref<Engine::ParticleSystem> outsideExplosionVFX;
    float durationOutsideExplosionVFX = 1.5f;
    Engine::Ref<Engine::ParticleSystem> hitVFX;
    float durationHitVFX = 1.5f;
    Engine::Ref<Engine::ParticleSystem> trail;
    Engine::Ref<Engine::Collider> hitCollider;

    /// Called by the slot when the rocket is made: whose it is.
    void Setup(Car& owner, bool ownerIsPlayer);
    /// Starts the flight after `car`; the first step runs at once.
    void Launch(Car& car, const Configuration::GameConfig& gameConfig);

    bool IsRocketExploded() const { return isRocketExploded; }
    bool IsLaunched() const { return config != nullptr; }
    Car* TargetCar() const;
    Car* RocketOwner() const;

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine Flight();
    /// Moves `effect` off the rocket so that it outlives it, plays it, and removes the rocket.
    void Explode(Engine::ParticleSystem* effect, float durationSeconds);
    void PlayVFXHit() { Explode(hitVFX.Get(), durationHitVFX); }
    void OutsideExplosion() { Explode(outsideExplosionVFX.Get(), durationOutsideExplosionVFX); }

    Engine::Ref<Car> targetCar;
    Engine::Ref<Car> rocketOwner;
    bool isOwnerPlayer = false;
    const Configuration::GameConfig* config = nullptr;
    /// Engine time of the launch, seconds.
    double launchTime = 0.0;
    bool isRocketExploded = false;
};

}  // namespace Quorvane::Core::Bonuses
