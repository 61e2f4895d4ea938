#include "game/core/bonuses/RocketLauncher.h"

#include <limits>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/MeshRenderer.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Car.h"
#include "game/core/SoundManager.h"
#include "game/core/bonuses/LoaderRocket.h"

namespace Quorvane::Core::Bonuses {

RocketLauncher::RocketLauncher(const Configuration::GameConfig& config, Car& rocketOwner, bool isOwnerPlayer,
                               Engine::Transform& carsContainer)
    : isOwnerPlayer(isOwnerPlayer),
      config(config),
      rocketOwner(rocketOwner),
      carsContainer(carsContainer),
      shotTimeout(std::numeric_limits<float>::max()) {
    // Scanned at every shot: room for a full field of rivals now, none taken in play.
    candidates.reserve(16);
    Engine::GameObject& launcher = rocketOwner.GetScene().CreateObject("RocketLauncher", &rocketOwner.GetTransform());
    launcher.SetLayer(rocketOwner.GetGameObject().Layer());
    rocketLauncher = launcher;
    rocketDrum[0] = std::make_unique<LoaderRocket>(config, isOwnerPlayer, rocketOwner, launcher.GetTransform(),
                                                   PositionX::Left);
    rocketDrum[1] = std::make_unique<LoaderRocket>(config, isOwnerPlayer, rocketOwner, launcher.GetTransform(),
                                                   PositionX::Right);
}

RocketLauncher::~RocketLauncher() = default;

RocketLauncher::LoaderRocket& RocketLauncher::DrumSlot(int index) const {
    return *rocketDrum[static_cast<std::size_t>((drumFront + index) % 2)];
}

void RocketLauncher::SetupOn(Car& car) {
    for (auto& slot : rocketDrum)
        if (slot->IsLoad()) slot->UpdatePositionRocket();
    Engine::GameObject* launcher = rocketLauncher.Get();
    if (launcher == nullptr) return;
    Engine::Transform& transform = launcher->GetTransform();
    transform.SetParent(&car.GetTransform(), false);
    // The body's own box, scaled: the same on a car that stands turned (a world-aligned box would
    // grow with the turn, and the launcher would sit elsewhere on a bot set up facing the centre).
    glm::vec3 size(0.0f);
    if (Engine::MeshRenderer* body = car.CarBodyMeshRenderer(); body != nullptr && body->GetMesh())
        size = body->GetMesh()->Bounds().Size() * body->GetTransform().LossyScale();
    // On the roof, at the front of the body.
    transform.SetLocalPosition(glm::vec3(0.0f, 0.5f * size.y, 0.5f * size.z));
    transform.SetLocalRotation(Engine::Rotation::Identity());
}

void RocketLauncher::TryShot() {
    for (auto& slot : rocketDrum) slot->LoadingTick();
    if (shotTimeout < config.RocketShotTimeout()) {
        shotTimeout += Engine::Time::DeltaTime();
        return;
    }
    // Only the front slot may fire: a loaded back slot waits for its turn.
    if (!DrumSlot(0).IsLoad()) return;
    const std::vector<Candidate>& found = ScanSpace();
    if (found.empty()) return;
    const Candidate* best = &found.front();
    for (const Candidate& candidate : found)
        if (candidate.angle <= best->angle) best = &candidate;  // equal angles: the later rival
    LaunchRocket(*best->car);
}

const std::vector<RocketLauncher::Candidate>& RocketLauncher::ScanSpace() {
    candidates.clear();
    Engine::GameObject* launcher = rocketLauncher.Get();
    if (launcher == nullptr) return candidates;
    const glm::vec3 origin = launcher->GetTransform().Position();
    const glm::vec3 forward = launcher->GetTransform().Forward();
    for (const Engine::Ref<Car>& enemy : carsEnemies) {
        Car* car = enemy.Get();
        if (car == nullptr) continue;
        const glm::vec3 toCar = car->GetTransform().Position() - origin;
        const float angle = Engine::Vec::Angle(toCar, forward);
        if (angle <= config.RocketAutoTargetWatchingAngle())
            candidates.push_back({car, Engine::Vec::Distance(car->GetTransform().Position(), origin), angle});
    }
    return candidates;
}

void RocketLauncher::LaunchRocket(Car& target) {
    LoaderRocket& slot = DrumSlot(0);
    // The sides alternate: the slot that fires goes to the back of the drum.
    drumFront = (drumFront + 1) % 2;
    if (Engine::Transform* container = carsContainer.Get()) slot.Detach(*container);
    slot.Launch(target);
    shotTimeout = 0.0f;
    if (isOwnerPlayer)
        if (SoundManager* sound = SoundManager::Instance()) sound->Play(sound->rocketLaunch);
}

}  // namespace Quorvane::Core::Bonuses
