#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class btCollisionShape;
class btCollisionObject;
struct btDbvtNode;

namespace Engine {

class PhysicsWorld;
class Rigidbody;
class ShapeCache;

/// A solid or trigger volume of a game object, in the physics world of its scene while the
/// component is enabled and its object active (it enters in OnEnable and leaves in OnDisable, and
/// leaving reports the trigger exits it causes).
///
/// A collider moves with the nearest enabled `Rigidbody` on its own object or an ancestor (its
/// `AttachedRigidbody`); several solid colliders of one body make one compound body. Without a
/// body it is static: it takes its pose from its transform before each physics step, whenever the
/// transform moved, so game code may still move it.
///
/// The collider takes its object's layer when it enters the world; a body's solid colliders meet
/// other colliders on the layer of the body's object. The scene's collision matrix
/// (`Physics::IgnoreLayerCollision`) decides which layers meet. Sizes are in local units: the
/// transform's scale applies.
///
/// Which pairs are simulated and reported: two triggers never meet; a pair of solids needs a
/// dynamic body on one side; a trigger needs a rigid body (kinematic or dynamic) on one side.
class Collider : public Component, public TransformListener {
public:
    ~Collider() override;

    /// Offset of the shape's centre from the object's origin, in local units.
    glm::vec3 Center() const { return center; }
    void SetCenter(const glm::vec3& value);

    /// A trigger reports overlaps (OnTriggerEnter, OnTriggerExit) and stops nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);

    /// Coulomb friction; Bullet multiplies the two colliders' values. A body takes the value of
    /// its first solid collider.
    float Friction() const { return friction; }
    void SetFriction(float value);
    /// Restitution, 0 (no bounce) to 1; multiplied like friction.
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);

    /// The rigid body this collider moves with, or nullptr for a static collider (and while it is
    /// out of the world).
    Rigidbody* AttachedRigidbody() const;
    /// In its scene's physics world (enabled and active).
    bool IsInWorld() const { return world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged(Transform& transform) override;

protected:
    Collider();
    /// The shape for a transform of this (absolute) lossy scale, from the world's shared shapes.
    virtual std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& shapes, const glm::vec3& scale) const = 0;
    /// An infinite plane cannot move, so it never joins a body.
    virtual bool CanMove() const { return true; }
    /// Subclasses call this when a dimension changed: the shape is rebuilt before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactReports;

    glm::vec3 center{0.0f};
    bool isTrigger = false;
    float friction = 0.5f;
    float bounciness = 0.0f;

    // ---- Kept by the physics world while the collider is in it. ----
    PhysicsWorld* world = nullptr;
    /// The body it is part of (solid) or follows (trigger); nullptr when static or not yet placed.
    Rigidbody* body = nullptr;
    /// Kept while the collider is out of the world too (a hidden tile comes back with it), and
    /// dropped when a dimension changes.
    std::shared_ptr<btCollisionShape> shape;
    glm::vec3 shapeScale{0.0f};
    /// Its own collision object: static colliders and triggers. Solid colliders of a body are
    /// children of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    /// Pose in the body's frame (solid colliders of a body).
    glm::vec3 framePosition{0.0f};
    glm::quat frameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    /// Waiting for the world to find its body and build its collision object.
    bool placePending = false;
    bool dirtyQueued = false;
    /// The physics step in which it last moved (static colliders).
    std::uint64_t movedInStep = 0;
    /// Resting (see PhysicsWorld): its leaf in the world's tree of resting objects while it may
    /// rest, and the last step in which something that moves came near it.
    btDbvtNode* restLeaf = nullptr;
    std::uint64_t wantedInStep = 0;
};

} // namespace Engine
