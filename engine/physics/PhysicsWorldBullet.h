#pragma once

// The Bullet objects behind a PhysicsWorld, for the physics module's own sources.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace PhysicsDetail {

/// Which pairs Bullet may even consider, decided once when two bounds first overlap: the layer
/// matrix, and no pair that could neither move nor report (two triggers, two colliders of one
/// body, two solids without a dynamic body, a trigger without any rigid body).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
        const bool ta = (fa & TriggerBit) != 0, tb = (fb & TriggerBit) != 0;
        if (ta && tb) return false;
        if (a->getUserIndex3() != 0 && a->getUserIndex3() == b->getUserIndex3()) return false;
        if (!Physics::LayersCollide(a->getUserIndex(), b->getUserIndex())) return false;
        if (ta || tb) return ((fa | fb) & HasBodyBit) != 0;
        return ((fa | fb) & DynamicBit) != 0;
    }
};

/// A trigger and a collider (for a compound body, one of its children) that overlap.
struct TriggerOverlap {
    const btCollisionObject* trigger;
    const btCollisionObject* other;
    int child;
};

/// Bullet's dispatcher, except for pairs with a trigger: those get no contact manifold, only an
/// overlap test (GJK without penetration depth), whose results wait in `overlaps` for the
/// reports. A manifold would cost a penetration solve and contact clipping per pair and step,
/// and keep points from earlier steps that a trigger passing through only drives deeper.
class Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
        setNearCallback(&Near);
    }
    std::vector<TriggerOverlap> overlaps;
    float touchDistance = 0.0f;

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void TestTrigger(const btCollisionObject& trigger, const btCollisionObject& other);
};

} // namespace PhysicsDetail

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    PhysicsDetail::Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PhysicsDetail::PairFilter filter;
    /// Kinematic bodies and static colliders that may rest out of `world`, by their bounds.
    btDbvt restTree;
    btNodeStack queryStack;
    btAlignedObjectArray<const btDbvtNode*> rayStack;

    Bullet() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Bodies that did not move keep their bounds: a field of resting tiles costs nothing.
        world.setForceUpdateAllAabbs(false);
    }
};


} // namespace Engine
