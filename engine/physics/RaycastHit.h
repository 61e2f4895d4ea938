#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

/// Where a ray met a collider.
struct RaycastHit {
    /// World position of the hit on the collider's surface.
    glm::vec3 Point{0.0f};
    /// Unit surface normal at the hit, pointing out of the collider.
    glm::vec3 Normal{0.0f};
    /// From the ray's origin to Point, in metres.
    float Distance = 0.0f;

    /// The collider hit, or nullptr once it has been destroyed.
    Collider* GetCollider() const;
    /// Its rigid body, or nullptr for a static collider (or once destroyed).
    Rigidbody* GetRigidbody() const;
    /// The collider's transform, or nullptr once destroyed.
    Transform* GetTransform() const;

private:
    friend class PhysicsWorld;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
};

} // namespace Engine
