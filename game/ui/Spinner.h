#pragma once

#include "engine/core/Component.h"

namespace Quorvane::UI {

/// Turns its object about the screen's z axis while it is shown: the loading icon.
class Spinner : public Engine::Component {
public:
    /// Degrees per second, clockwise on the screen.
    float DegreesPerSecond = 300.0f;

    void Update() override;
};

}  // namespace Quorvane::UI
