#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() {
    // OnDisable has taken it out already; this only guards a collider that never got it.
    if (world) world->Remove(*this);
}

void Collider::OnEnable() { GetScene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (world) world->Remove(*this);
}

void Collider::OnTransformChanged(Transform& transform) {
    if (!world || dirtyQueued) return;
    if (body && !isTrigger) {
        // A solid part of a body moves with it; only a child object moving on its own changes
        // the body, and never while the world itself is writing the body's pose.
        if (&transform == &body->GetTransform() || world->WritingBack()) return;
    }
    world->MarkMoved(*this);
}

void Collider::SetCenter(const glm::vec3& value) {
    if (center == value) return;
    center = value;
    if (!world) return;
    if (body && !isTrigger)
        world->QueueRebuild(*body);
    else
        world->MarkMoved(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    if (!world) {
        isTrigger = value;
        return;
    }
    isTrigger = value;
    world->Replace(*this);
}

void Collider::SetFriction(float value) {
    friction = value;
    if (world) world->ApplyMaterial(*this);
}

void Collider::SetBounciness(float value) {
    bounciness = value;
    if (world) world->ApplyMaterial(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (world && placePending) world->Settle();
    return body;
}

void Collider::ShapeChanged() {
    if (world)
        world->Replace(*this);
    else
        shape.reset();
}

} // namespace Engine
