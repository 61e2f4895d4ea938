#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::Core {

/// The gloves booster: a ring of glove models circling a car. How gloves change a collision is the
/// car's business; the ring only looks the part. Owned by the car, it lives as long as the car.
class GlovesAura {
public:
    /// Builds the ring on `parentTransform` (the car): an "AurasContainer" object at
    /// `auraCenterPosition` holding `glovesCount` gloves, 360 div `glovesCount` degrees apart, the
    /// first at minus one step. Throws std::runtime_error when there is no glove template.
    GlovesAura(const Configuration::GameConfig& gameConfig, Engine::Transform& parentTransform);

    /// Turns the ring about its own up axis by one frame's worth (the car calls it every frame).
    void RotateGloves();

    /// The ring's container (empty once the car is gone).
    Engine::Transform* AurasContainer() const { return aurasContainer.Get(); }

private:
    Engine::Ref<Engine::Transform> aurasContainer;
    /// Degrees per second.
    float degreesPerSecond = 0.0f;
};

}  // namespace Quorvane::Core
