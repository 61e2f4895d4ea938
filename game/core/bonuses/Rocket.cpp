/*
 * Steers a fired rocket towards its target frame by frame and ends it on contact, by age or when
 * the target is gone. Setup comes first and leaves the collider off; Launch then supplies target,
 * settings and start time and starts the Flight routine. Flight moves the transform, while
 * OnTriggerEnter reacts to contacts separately. Both kinds of explosion end in Explode, which
 * removes the rocket's object.
 */
#include "game/core/bonuses/Rocket.h"

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Awaitables.h"
#include "game/configuration/GameConfig.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/SoundManager.h"

namespace Quorvane::Core::Bonuses {

Car* Rocket::TargetCar() const { return targetCar.Get(); }

Car* Rocket::RocketOwner() const { return rocketOwner.Get(); }

void Rocket::Setup(Car& owner, bool ownerIsPlayer) {
    rocketOwner = owner;
    isOwnerPlayer = ownerIsPlayer;
    // Riding on the launcher the rocket meets nothing; it arms when it is fired.
    if (hitCollider) hitCollider->SetEnabled(false);
}

void Rocket::Launch(Car& car, const Configuration::GameConfig& gameConfig) {
    config = &gameConfig;
    targetCar = car;
    launchTime = Engine::Time::GameTime();
    if (hitCollider) hitCollider->SetEnabled(true);
    // Flight reads the target, settings and launch time in its first step, which runs inside this
    // call, so they must be set above.
    StartRoutine(Flight());
}

Engine::Routine Rocket::Flight() {
    if (Engine::ParticleSystem* smoke = trail.Get()) smoke->Play();
    Engine::Transform& transform = GetTransform();
    while (true) {
        Car* target = targetCar.Get();
        if (target == nullptr) {
            // The target fell out and was removed: the rocket simply vanishes.
            GetScene().Destroy(GetGameObject());
            co_return;
        }
        const float deltaSeconds = Engine::Time::DeltaTime();
        const glm::vec3 position = transform.Position();
        const glm::quat facing = Engine::Rotation::LookRotation(target->GetTransform().Position() - position);
        // The blend share grows with frame time: a rotation speed of 5 and a 0.02 s frame turn the
        // rocket a tenth of the way. The clamp keeps a long frame from turning past the target.
        transform.SetRotation(Engine::Rotation::Lerp(transform.Rotation(), facing,
                                                     Engine::Mathf::Clamp01(config->RocketRotationSpeed() * deltaSeconds)));
        const glm::vec3 forward = transform.Forward();
        const float distance = config->RocketSpeed() * deltaSeconds;
        // Only the height is floored: with a minimum of 1, a step down to 0.95 is raised to 1
        // while x and z advance as usual.
        const float height = Engine::Mathf::Max(config->RocketFlingYMin(), position.y + distance * forward.y);
        if (Engine::Time::GameTime() - launchTime > config->RocketDestructionTime()) {
            OutsideExplosion();
            co_return;
        }
        transform.SetPosition(glm::vec3(position.x + distance * forward.x, height, position.z + distance * forward.z));
        co_await Engine::NextFrame();
    }
}

void Rocket::OnTriggerEnter(Engine::Collider& other) {
    // A null config means not launched yet, and the exploded flag stops a second contact from
    // pushing a car again.
    if (config == nullptr || isRocketExploded || !config->IsLayerCar(other.GetGameObject().Layer())) return;
    Car* car = other.GetGameObject().GetComponentInParent<Car>();
    if (car == nullptr) return;
    // Touching the owner skips push and sound, yet still explodes the rocket below.
    if (car != rocketOwner.Get()) {
        const glm::vec3 forward = GetTransform().Forward();
        if (Engine::Rigidbody* body = car->RigidBody())
            body->AddImpulse(glm::vec3(forward.x * config->ForcePushRocketHit(), config->HeightJumpRocketHit(),
                                       forward.z * config->ForcePushRocketHit()));
        const bool hitBot = dynamic_cast<BotCar*>(car) != nullptr;
        if (!isOwnerPlayer && hitBot) {
            // Bots hitting bots is no business of the player's: no sound.
            isRocketExploded = true;
            PlayVFXHit();
            return;
        }
        if (!isOwnerPlayer && car->HitWithRocket) car->HitWithRocket();
        if (SoundManager* sound = SoundManager::Instance()) sound->Play(sound->rocketExplosion);
    }
    isRocketExploded = true;
    PlayVFXHit();
}

void Rocket::Explode(Engine::ParticleSystem* effect, float durationSeconds) {
    if (effect != nullptr) {
        Engine::GameObject& effectObject = effect->GetGameObject();
        // Reparenting must precede the rocket's removal, or the effect would go with it.
        effectObject.GetTransform().SetParent(GetTransform().Parent(), true);
        effect->Play();
        GetScene().Destroy(effectObject, durationSeconds);
    }
    GetScene().Destroy(GetGameObject());
}

}  // namespace Quorvane::Core::Bonuses
