#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/Transform.h"

class btCollisionObject;
class btRigidBody;
class btCompoundShape;
struct btDbvtNode;

namespace Engine {

class Collider;
class PhysicsWorld;

/// How `Rigidbody::AddForce` changes the velocity.
enum class ForceMode {
    /// A force in newtons acting over the next physics step: Δv = F / m × step.
    Force = 0,
    /// An acceleration in m/s² over the next step, whatever the mass: Δv = a × step.
    Acceleration = 3,
    /// An instantaneous change of momentum in N·s: Δv = J / m, at once.
    Impulse = 1,
    /// An instantaneous change of velocity in m/s, whatever the mass.
    VelocityChange = 2,
};

/// Axes a body may not move along or turn about, in world axes.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bits)) != 0;
}

/// Makes its object a rigid body in the scene's physics world, shaped by the colliders on the
/// object and its descendants (down to the next Rigidbody). In the world while enabled and
/// active.
///
/// Dynamic bodies are moved by the simulation, which writes their pose to the transform after
/// each physics step; setting the transform of a dynamic body places it there before the next
/// step (its velocity is kept). Kinematic bodies are moved only by game code, through their
/// transform or `MovePosition`/`MoveRotation`: before each step they take their pose from the
/// transform if it moved, and the step sweeps them there, pushing dynamic bodies on the way.
///
/// Sleeping: a dynamic body at rest falls asleep and wakes when touched, pushed or moved; a
/// kinematic body sleeps in every step in which it does not move. `SetSleepingAllowed(false)`
/// keeps a body awake for good: do it for bodies the game drives every step (cars), never for the
/// field's tiles.
///
/// A body with mass 1, no drag, angular drag 0.05, gravity on and no constraints by default.
class Rigidbody : public Component, public TransformListener {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms, more than 0.
    float Mass() const { return mass; }
    void SetMass(float kilograms);
    /// The velocity loses Drag × v per second (v × (1 − Drag × step) per step).
    float Drag() const { return drag; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);

    bool IsKinematic() const { return isKinematic; }
    /// May change at run time; either way the velocities are zeroed and the body keeps its pose.
    void SetIsKinematic(bool value);

    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);

    /// m/s in world axes. A kinematic body reports the velocity of its last move.
    glm::vec3 Velocity() const;
    /// Ignored for kinematic bodies. Wakes the body.
    void SetVelocity(const glm::vec3& metresPerSecond);
    /// Degrees per second about the world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& degreesPerSecond);

    /// See ForceMode. Does nothing to a kinematic body. Wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// AddForce(impulse, ForceMode::Impulse): Δv = J / m at once.
    void AddImpulse(const glm::vec3& impulse);

    /// The object's pose as the physics world has it (for a dynamic body, as of the last step or
    /// the last placement).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Moves the body in the next physics step. A kinematic body sweeps there (and pushes what is
    /// in the way); a dynamic body is placed there. The transform follows at once.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool SleepingAllowed() const { return sleepingAllowed; }
    void SetSleepingAllowed(bool value);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// Keeps every collider of this body (solid and trigger) out of ray queries, so a probe cast
    /// from inside the body does not hit it.
    bool ExcludeFromQueries() const { return excludeFromQueries; }
    void SetExcludeFromQueries(bool value);

    /// In its scene's physics world (enabled, active and with at least one solid collider).
    bool IsInWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged(Transform& transform) override;

private:
    friend class PhysicsWorld;
    friend class ContactReports;

    void ApplySettings();
    /// The Bullet body, made on first need (a resting tile's stand-in turns into it).
    btRigidBody& Body();
    /// A new Bullet body with the settings every body starts with.
    void MakeBody();


    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool sleepingAllowed = true;
    bool excludeFromQueries = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// Made only once the body is needed: a kinematic body resting out of Bullet's world (each
    /// tile of a field) has a light `standIn` in the resting tree instead.
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionObject> standIn;

    // ---- Kept by the physics world while the body is in it. ----
    PhysicsWorld* world = nullptr;
    bool inBulletWorld = false;
    /// Solid colliders, in the order they joined: child i of the compound shape.
    std::vector<Collider*, PoolAllocator<Collider*>> colliders;
    /// Triggers that follow this body.
    std::vector<Collider*, PoolAllocator<Collider*>> triggers;
    std::unique_ptr<btCompoundShape> compound;
    /// The Bullet body's frame in the object's frame: the single collider's centre, or none for a
    /// compound.
    glm::vec3 offsetPosition{0.0f};
    glm::quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool rebuildPending = false;
    bool dirtyQueued = false;
    /// The physics step in which it last moved (kinematic bodies).
    std::uint64_t movedInStep = 0;
    bool inWokenList = false;
    /// Resting (see PhysicsWorld): its leaf in the world's tree of resting objects while it may
    /// rest, and the last step in which something that moves came near it.
    btDbvtNode* restLeaf = nullptr;
    std::uint64_t wantedInStep = 0;
    /// Velocity at the start of the current step (for contact reports).
    glm::vec3 stepStartVelocity{0.0f};
    float dampingStep = 0.0f;
};

} // namespace Engine
