/*
 * Turns the object by the camera's rotation alone, not by the direction to the camera, so
 * billboards that share a camera stay parallel wherever they stand; with no camera the rotation is
 * left alone.
 */
#include "game/core/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"

namespace Quorvane::Core {

void Billboard::LateUpdate() {
    const Engine::Camera* camera = referenceCamera.Get();
    if (!camera) camera = Engine::Camera::Main();
    if (!camera) return;
    const glm::quat r = camera->GetTransform().Rotation();
    const glm::vec3 facing = r * glm::vec3(0.0f, 0.0f, reverseFace ? 1.0f : -1.0f);
    const glm::vec3 up = r * glm::vec3(0.0f, 1.0f, 0.0f);
    Engine::Transform& self = GetTransform();
    self.LookAt(self.Position() + facing, up);
}

}  // namespace Quorvane::Core
