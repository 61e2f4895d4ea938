/*
 * Splits broadphase pairs by trigger: two solids go to Bullet's own near callback, while a pair
 * with a trigger gets a plain yes-or-no overlap test. TestTrigger walks the other object's shape,
 * child by child for a compound, and appends what overlaps to `overlaps`, so one pair can add
 * several entries in a step.
 */
#include "engine/physics/PhysicsWorldBullet.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace Engine {

namespace PhysicsDetail {

namespace {

/// Distance between a convex shape and a plane shape (negative when it reaches below the plane).
btScalar PlaneDistance(const btConvexShape& convex, const btTransform& convexPose, const btStaticPlaneShape& plane,
                       const btTransform& planePose) {
    const btVector3 normal = planePose.getBasis() * plane.getPlaneNormal();
    const btVector3 onPlane = planePose * (plane.getPlaneNormal() * plane.getPlaneConstant());
    // Vector times basis multiplies by the transpose, turning the world direction into the convex
    // shape's frame. The supporting vertex includes the margin: a sphere of radius 0.5 centred
    // 0.503 above the plane gives 0.003.
    const btVector3 deepest = convexPose * convex.localGetSupportingVertex((-normal) * convexPose.getBasis());
    return normal.dot(deepest - onPlane);
}

bool Overlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b, const btTransform& poseB,
             btScalar touchDistance) {
    // Planes come before the convex check because Bullet classes them as concave, and that check
    // would refuse them.
    if (b.getShapeType() == STATIC_PLANE_PROXYTYPE && a.isConvex())
        return PlaneDistance(static_cast<const btConvexShape&>(a), poseA, static_cast<const btStaticPlaneShape&>(b), poseB) <= touchDistance;
    if (a.getShapeType() == STATIC_PLANE_PROXYTYPE && b.isConvex())
        return PlaneDistance(static_cast<const btConvexShape&>(b), poseB, static_cast<const btStaticPlaneShape&>(a), poseA) <= touchDistance;
    if (!a.isConvex() || !b.isConvex()) return false;
    const auto& ca = static_cast<const btConvexShape&>(a);
    const auto& cb = static_cast<const btConvexShape&>(b);
    btGjkEpaSolver2::sResults result;
    // Without margins: the cores' distance, less both margins, is the shapes' distance.
    if (!btGjkEpaSolver2::Distance(&ca, poseA, &cb, poseB, poseB.getOrigin() - poseA.getOrigin(), result)) return true;
    // A sphere's margin is its radius: two of radius 0.5 with centres 1.004 apart give 1.004 - 0.5
    // - 0.5 = 0.004, a touch when touchDistance is 0.005.
    return result.distance - ca.getMargin() - cb.getMargin() <= touchDistance;
}

} // namespace

// Static because Bullet takes a plain function pointer. The cast back to Dispatcher holds because
// Dispatcher's constructor is what installs it.
void Dispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool ta = (a->getUserIndex2() & TriggerBit) != 0;
    const bool tb = (b->getUserIndex2() & TriggerBit) != 0;
    if (!ta && !tb) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Tested even when both sides sleep: the answer cannot change then, and such pairs are rare.
    static_cast<Dispatcher&>(dispatcher).TestTrigger(ta ? *a : *b, ta ? *b : *a);
}

void Dispatcher::TestTrigger(const btCollisionObject& trigger, const btCollisionObject& other) {
    const btCollisionShape& shape = *trigger.getCollisionShape();
    const btTransform& pose = trigger.getWorldTransform();
    const btCollisionShape& otherShape = *other.getCollisionShape();
    if (otherShape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(otherShape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btTransform childPose = other.getWorldTransform() * compound.getChildTransform(i);
            if (Overlap(shape, pose, *compound.getChildShape(i), childPose, touchDistance))
                overlaps.push_back({&trigger, &other, i});
        }
        return;
    }
    // Child -1 marks a shape that is not a compound.
    if (Overlap(shape, pose, otherShape, other.getWorldTransform(), touchDistance)) overlaps.push_back({&trigger, &other, -1});
}

} // namespace PhysicsDetail

} // namespace Engine
