#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"

// A kinematic body resting out of Bullet's world (each tile of a field) has no Bullet body: a
// stand-in collision object with its shape, pose and user data holds its place in the resting
// tree, which is all rays and the tree read. The body is made when the tile enters Bullet's world
// or anything asks for it, and given back when the tile waits out of the world again.

namespace Engine {

using namespace PhysicsDetail;

void PhysicsWorld::Configure(Rigidbody& rb, btRigidBody& body, const btTransform& pose, int bits) {
    if (rb.isKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(rb.mass, inertia);
        body.setMassProps(rb.mass, inertia);
    }
    // setMassProps marks a massless body static: a kinematic one must say it is kinematic.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setUserPointer(PackHandle(rb.Handle()));
    body.setUserIndex(rb.GetGameObject().Layer());
    body.setUserIndex2(bits);
    body.setUserIndex3(BodyId(rb));
    const Collider& first = *rb.colliders.front();
    body.setFriction(first.friction);
    body.setRestitution(first.bounciness);
}

void PhysicsWorld::Materialize(Rigidbody& rb) {
    if (rb.body || !rb.standIn) return;
    btCollisionObject& standIn = *rb.standIn;
    rb.MakeBody();
    btRigidBody& body = *rb.body;
    body.setCollisionShape(standIn.getCollisionShape());
    // The body a resting kinematic body had: asleep, still, posed where it rests.
    Configure(rb, body, standIn.getWorldTransform(), standIn.getUserIndex2());
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
    rb.ApplySettings();
    if (rb.restLeaf && rb.restLeaf->data == &standIn) rb.restLeaf->data = &body;
    rb.standIn.reset();
}

btCollisionObject& PhysicsWorld::ObjectOf(Rigidbody& rb) {
    if (rb.standIn) return *rb.standIn;
    return rb.Body();
}

void PhysicsWorld::Dematerialize(Rigidbody& rb) {
    if (rb.standIn || !rb.body) return;
    btRigidBody& body = *rb.body;
    auto standIn = std::make_unique<btCollisionObject>();
    standIn->setCollisionShape(body.getCollisionShape());
    standIn->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    standIn->setWorldTransform(body.getWorldTransform());
    standIn->setInterpolationWorldTransform(body.getWorldTransform());
    standIn->setUserPointer(body.getUserPointer());
    standIn->setUserIndex(body.getUserIndex());
    standIn->setUserIndex2(body.getUserIndex2());
    standIn->setUserIndex3(body.getUserIndex3());
    if (rb.restLeaf && rb.restLeaf->data == &body) rb.restLeaf->data = standIn.get();
    rb.standIn = std::move(standIn);
    rb.body.reset();
}

} // namespace Engine
