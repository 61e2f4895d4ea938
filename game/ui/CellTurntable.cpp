#include "game/ui/CellTurntable.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace Quorvane::UI {

void CellTurntable::OnEnable() {
    restYaw = Engine::Rotation::EulerAngles(GetTransform().LocalRotation()).y;
    yaw = restYaw;
}

void CellTurntable::OnDisable() {
    // Back to the pose the cell was authored with, so that every unselected car looks the same way.
    GetTransform().SetLocalRotation(Engine::Rotation::Euler(0.0f, restYaw, 0.0f));
}

void CellTurntable::Update() {
    yaw = std::fmod(yaw + DegreesPerSecond * Engine::Time::DeltaTime(), 360.0f);
    GetTransform().SetLocalRotation(Engine::Rotation::Euler(0.0f, yaw, 0.0f));
}

}  // namespace Quorvane::UI
