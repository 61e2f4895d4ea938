/*
 * Forwards object and transform lookups to the other collider, whose full type is needed here.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Engine {

GameObject& Collision::GetGameObject() const { return other->GetGameObject(); }
Transform& Collision::GetTransform() const { return other->GetTransform(); }

} // namespace Engine
