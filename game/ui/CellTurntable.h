#pragma once

#include "engine/core/Component.h"

namespace Quorvane::UI {

/// Turns its object slowly about the vertical axis while enabled: the selected skin cell's car
/// shows itself from every side. The cell switches it on with its selection frame; it costs
/// nothing while off.
class CellTurntable : public Engine::Component {
public:
    /// Degrees per second, clockwise seen from above.
    float DegreesPerSecond = 40.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float restYaw = 0.0f;
    float yaw = 0.0f;
};

}  // namespace Quorvane::UI
