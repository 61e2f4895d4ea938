#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace Quorvane::Core {

/// The look of one car skin: the component on every skin template. It names the parts the car
/// animates; the fields are set by the template.
class CarView : public Engine::Component {
public:
    /// The body; its bounds place the rocket launcher on the roof.
    Engine::Ref<Engine::MeshRenderer> carBodyMesh;
    /// The front wheels that steer (turned about their local y).
    std::vector<Engine::Ref<Engine::Transform>> wheels;
    /// The wheels that spin with speed (turned about their local x).
    std::vector<Engine::Ref<Engine::Transform>> spinningWheels;
    /// This model's steering angle has the opposite sign.
    bool reverseWheelsRotation = false;
    /// The two rear points where the trail effects are emitted: left, right.
    std::vector<Engine::Ref<Engine::Transform>> trailPositions;

    Engine::MeshRenderer* CarBodyMesh() const { return carBodyMesh.Get(); }
    const std::vector<Engine::Ref<Engine::Transform>>& TurningWheels() const { return wheels; }
    const std::vector<Engine::Ref<Engine::Transform>>& SpinningWheels() const { return spinningWheels; }
    bool ReverseWheelsRotation() const { return reverseWheelsRotation; }
    const std::vector<Engine::Ref<Engine::Transform>>& TrailPositions() const { return trailPositions; }
};

}  // namespace Quorvane::Core
