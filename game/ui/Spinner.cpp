#include "game/ui/Spinner.h"

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::UI {

void Spinner::Update() {
    // Unscaled: the popup that shows it may stand over a paused game.
    GetGameObject().GetTransform().Rotate(glm::vec3(0.0f, 0.0f, -DegreesPerSecond * Engine::Time::UnscaledDeltaTime()));
}

}  // namespace Quorvane::UI
