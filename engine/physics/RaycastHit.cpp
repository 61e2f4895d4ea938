/*
 * Looks up a hit's references at the moment of asking, so a kept hit gives nullptr once its
 * collider is destroyed.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider* RaycastHit::GetCollider() const { return collider.Get(); }
Rigidbody* RaycastHit::GetRigidbody() const { return rigidbody.Get(); }

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

} // namespace Engine
