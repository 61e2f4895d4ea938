/*
 * Holds a body's settings in fields and carries them over to a Bullet body that may not exist yet.
 * Settings changed out of the world wait in their fields, while ApplySettings sends factors,
 * gravity and damping together to a body in it. Calls that need a real body get it from Body(),
 * and reads fall back to the transform or to zero. Poses set by game code go through the
 * transform, whose change notice queues the body with PhysicsWorld.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

using PhysicsDetail::ToBt;
using PhysicsDetail::ToGlm;

/// Below these speeds (m/s, rad/s) a dynamic body counts as resting and may fall asleep after a
/// while. Bullet's own defaults (0.8, 1.0) would put slowly rolling bodies to sleep.
constexpr float SleepLinearSpeed = 0.1f;
constexpr float SleepAngularSpeed = 0.1f;

/// Bullet damps by v × (1 − d)^step; our drag takes v × (1 − drag × step) off per step.
float DampingFor(float dragPerSecond, float stepSeconds) {
    // Solving (1 − d)^step = kept for d: drag 0.5 at a step of 0.02 s keeps 0.99, so d = 1 −
    // 0.99^50 ≈ 0.395, and Bullet's 0.605^0.02 gives 0.99 again.
    const double kept = 1.0 - static_cast<double>(dragPerSecond) * stepSeconds;
    // Drag × step of 1 or more stops the body within one step; a negative base would also make pow
    // return NaN.
    if (kept <= 0.0) return 1.0f;
    return static_cast<float>(1.0 - std::pow(kept, 1.0 / stepSeconds));
}

btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

} // namespace

Rigidbody::Rigidbody() { BulletMemory::Install(); }

btRigidBody& Rigidbody::Body() {
    if (body) return *body;
    if (standIn && world) {
        world->Materialize(*this);
        return *body;
    }
    MakeBody();
    return *body;
}

void Rigidbody::MakeBody() {
    // The world gives it its mass, shape and flags when it enters.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(0, 0, 0));
    info.m_linearSleepingThreshold = SleepLinearSpeed;
    info.m_angularSleepingThreshold = SleepAngularSpeed;
    body = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
    if (world) world->Remove(*this);
}

void Rigidbody::OnEnable() { GetScene().System<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
    if (world) world->Remove(*this);
}

void Rigidbody::OnTransformChanged(Transform& transform) {
    (void)transform;
    // While the world writes simulated poses back, the change is its own; queueing it would treat
    // each step's result as a move by the game.
    if (!world || dirtyQueued || world->WritingBack()) return;
    world->MarkMoved(*this);
}

void Rigidbody::ApplySettings() {
    // A stand-in has none of these: the body gets them when it is made.
    if (!world || !body) return;
    body->setLinearFactor(LinearFactor(constraints));
    body->setAngularFactor(AngularFactor(constraints));
    if (useGravity && !isKinematic) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(world->Gravity()));
    } else {
        // The flag keeps a later change of the world's gravity from reaching this body.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    // Damping is worked out for this step length and holds only while that stays the same.
    const float step = world->StepSeconds();
    body->setDamping(DampingFor(drag, step), DampingFor(angularDrag, step));
}

void Rigidbody::SetMass(float kilograms) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too; the old
    // mass stays.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Log::Error("Mass {} of \"{}\" must be above 0", kilograms, GetGameObject().Name());
        return;
    }
    mass = kilograms;
    // A kinematic body has mass 0 in Bullet, so the new value just waits in the field until
    // Configure needs it.
    if (!IsInWorld() || isKinematic) return;
    btVector3 inertia(0, 0, 0);
    Body().getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    // setMassProps changes only the local inertia; this brings the world-space tensor in line with
    // it.
    body->updateInertiaTensor();
}

void Rigidbody::SetDrag(float perSecond) {
    // Negative values and NaN both become 0, as std::max keeps its first argument when the
    // comparison fails.
    drag = std::max(0.0f, perSecond);
    if (IsInWorld()) ApplySettings();
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag = std::max(0.0f, perSecond);
    if (IsInWorld()) ApplySettings();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    if (!IsInWorld()) return;
    ApplySettings();
    // Bullet does not move a sleeping body, so one asleep in mid-air would hang there after
    // gravity came on.
    if (body) body->activate();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    // Set before Reinsert, because Configure and ApplySettings choose mass, flags and gravity by
    // it.
    isKinematic = value;
    if (world && inBulletWorld) {
        world->Reinsert(*this);
    } else if (body) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    if (IsInWorld()) ApplySettings();
    // Frozen axes stop at once (a body not made yet has no velocity).
    if (!body) return;
    // Bullet's factors filter forces and impulses, not existing velocity: (3, −2, 1) with Y frozen
    // becomes (3, 0, 1) here.
    body->setLinearVelocity(body->getLinearVelocity() * LinearFactor(constraints));
    body->setAngularVelocity(body->getAngularVelocity() * AngularFactor(constraints));
}

glm::vec3 Rigidbody::Velocity() const { return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& metresPerSecond) {
    if (isKinematic) return;
    btRigidBody& b = Body();
    b.setLinearVelocity(ToBt(metresPerSecond) * LinearFactor(constraints));
    b.activate();
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return body ? glm::degrees(ToGlm(body->getAngularVelocity())) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& degreesPerSecond) {
    if (isKinematic) return;
    btRigidBody& b = Body();
    b.setAngularVelocity(ToBt(glm::radians(degreesPerSecond)) * AngularFactor(constraints));
    b.activate();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    const btVector3 f = ToBt(force);
    Body();
    switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Multiplying by mass cancels Bullet's division: 3 m/s² on 2 kg is applied as 6 N.
    case ForceMode::Acceleration: body->applyCentralForce(f * mass); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
        // Setting a velocity bypasses Bullet's own factor, so frozen axes are masked by hand.
        body->setLinearVelocity(body->getLinearVelocity() + f * LinearFactor(constraints));
        break;
    }
    body->activate();
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }

glm::vec3 Rigidbody::Position() const {
    if (!IsInWorld() || isKinematic || !body) return GetTransform().Position();
    // The body's pose is object × offset, so the inverse offset leads back: with a collider centre
    // 1 m above an unrotated object, a body at height 5 means an object at height 4.
    const btTransform object = body->getWorldTransform() * ToBt(offsetPosition, offsetRotation).inverse();
    return ToGlm(object.getOrigin());
}

glm::quat Rigidbody::Rotation() const {
    if (!IsInWorld() || isKinematic || !body) return GetTransform().Rotation();
    const btTransform object = body->getWorldTransform() * ToBt(offsetPosition, offsetRotation).inverse();
    return ToGlm(object.getRotation());
}

void Rigidbody::MovePosition(const glm::vec3& position) { GetTransform().SetPosition(position); }
void Rigidbody::MoveRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

void Rigidbody::SetSleepingAllowed(bool value) {
    if (sleepingAllowed == value) return;
    sleepingAllowed = value;
    if (!IsInWorld()) return;
    if (!value) {
        world->EndRest(*this);
        Body().forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because setActivationState refuses to leave DISABLE_DEACTIVATION.
        Body().forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0.0f);
        if (isKinematic) world->NoteAwakeKinematic(*this);
    }
}

bool Rigidbody::IsSleeping() const {
    // Without its body it rests out of Bullet's world, asleep.
    return IsInWorld() && (!body || body->getActivationState() == ISLAND_SLEEPING);
}

void Rigidbody::Sleep() {
    // A stand-in is asleep already, with no velocity.
    if (!IsInWorld() || !sleepingAllowed || !body) return;
    // Cleared so that the body does not take up its old motion when it wakes.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!IsInWorld()) return;
    // Bullet's activate skips kinematic bodies unless forced.
    Body().activate(true);
    if (isKinematic) world->NoteAwakeKinematic(*this);
}

void Rigidbody::SetExcludeFromQueries(bool value) {
    excludeFromQueries = value;
    if (world) world->ApplyQueryExclusion(*this);
}

bool Rigidbody::IsInWorld() const {
    // A pending rebuild can change the answer, so it is carried out first; even this const query
    // may therefore alter the world.
    if (world && rebuildPending) world->Settle();
    return world && inBulletWorld;
}

} // namespace Engine
