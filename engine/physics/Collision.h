#pragma once

#include <array>

#include <glm/glm.hpp>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, as the receiver of a report sees it.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    glm::vec3 Point{0.0f};
    /// Unit normal pointing from the other collider towards the receiver: adding it to the
    /// receiver pushes it away from the other.
    glm::vec3 Normal{0.0f};
    /// Distance between the surfaces; negative while they overlap.
    float Separation = 0.0f;
};

/// What `Component::OnCollisionEnter` receives: the other side of a pair that started touching
/// in the last physics step. Valid during the call only; keep a `Ref` to hold on to anything.
struct Collision {
    static constexpr int MaxContacts = 4;

    /// The other collider, its object and its transform.
    Collider& GetCollider() const { return *other; }
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
    /// The other collider's rigid body, or nullptr when it is static.
    Rigidbody* GetRigidbody() const { return otherBody; }
    /// The receiver's own collider in the pair (one of its object's or body's colliders).
    Collider& ThisCollider() const { return *self; }

    /// Touching points, the first one first (at least one).
    int ContactCount() const { return contactCount; }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
    /// Velocity of the other body relative to the receiver's at the start of the step, in m/s:
    /// its dot product with the normal is the speed at which they met.
    glm::vec3 RelativeVelocity() const { return relativeVelocity; }

private:
    friend class ContactReports;

    Collider* self = nullptr;
    Collider* other = nullptr;
    Rigidbody* otherBody = nullptr;
    std::array<ContactPoint, MaxContacts> contacts{};
    int contactCount = 0;
    glm::vec3 relativeVelocity{0.0f};
};

} // namespace Engine
