/*
 * Enters a light in its scene's RenderWorld while enabled, and reads its direction from the
 * object's transform.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

void Light::OnEnable() {
    world = &GetScene().System<RenderWorld>();
    world->Join(world->lights, *this, worldSlot);
}

void Light::OnDisable() {
    // The pointer is null until OnEnable has run.
    if (world) world->Leave(world->lights, worldSlot);
}

} // namespace Engine
