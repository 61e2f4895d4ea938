/*
 * Builds a ring of glove models around a car and spins it. The gloves hang under one container, so
 * turning the container carries them all and their own local poses are set just once.
 */
#include "game/core/bonuses/GlovesAura.h"

#include <stdexcept>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::Core {

GlovesAura::GlovesAura(const Configuration::GameConfig& gameConfig, Engine::Transform& parentTransform)
    : degreesPerSecond(gameConfig.GlovesRotationSpeed()) {
    Engine::Scene& scene = parentTransform.GetScene();
    Engine::GameObject& container = scene.CreateObject("AurasContainer", &parentTransform);
    container.SetLayer(parentTransform.GetGameObject().Layer());
    container.GetTransform().SetLocalPosition(gameConfig.AuraCenterPosition());
    aurasContainer = container.GetTransform();

    const int count = gameConfig.GlovesCount();
    // Returns before the template check and the division by `count`; the empty container stays and
    // can still be turned.
    if (count <= 0) return;
    if (!gameConfig.GlovePrefab()) throw std::runtime_error("no glove template");
    // Whole degrees: 7 gloves stand 51 degrees apart, not 51.43.
    const int step = 360 / count;
    for (int i = 0; i < count; ++i) {
        // Four gloves give a step of 90 and angles of -90, 0, 90 and 180.
        const float angle = static_cast<float>((i - 1) * step);
        const glm::quat turn = Engine::Rotation::AngleAxis(angle, Engine::Vec::Up);
        Engine::GameObject& glove = scene.Instantiate(*gameConfig.GlovePrefab(), &container.GetTransform());
        // The same turn places the glove and rotates it, so each one has the same orientation
        // relative to the centre.
        glove.GetTransform().SetLocalPosition(turn * (Engine::Vec::Right * gameConfig.GlovesAuraRadius()));
        glove.GetTransform().SetLocalRotation(turn);
    }
}

void GlovesAura::RotateGloves() {
    Engine::Transform* container = aurasContainer.Get();
    if (container == nullptr) return;
    // Multiplying on the right applies the turn in the container's own frame, so the ring stays
    // tilted with the car.
    container->SetRotation(container->Rotation() *
                           Engine::Rotation::AngleAxis(Engine::Time::DeltaTime() * degreesPerSecond, Engine::Vec::Up));
}

}  // namespace Quorvane::Core
