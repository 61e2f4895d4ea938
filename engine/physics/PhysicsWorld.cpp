#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Vector.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactReports.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCache.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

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

/// Rays meet convex shapes by Bullet's GJK cast: its default (sub-simplex) cast stops up to a
/// centimetre or two short of a hull's face.
constexpr unsigned int RayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

btTransform PoseOf(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }


/// Pose of a collider that has its own collision object: its centre, turned with its object.
btTransform OwnPose(const Collider& c) {
    const Transform& t = c.GetTransform();
    return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

glm::vec3 AbsoluteScale(const Transform& t) { return glm::abs(t.LossyScale()); }

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

} // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    Bullet() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Bodies that did not move keep their bounds: a field of resting tiles costs nothing.
        world.setForceUpdateAllAabbs(false);
    }
};

PhysicsWorld::PhysicsWorld(Scene& owner)
    : scene(&owner), bullet(std::make_unique<Bullet>()), shapes(std::make_unique<ShapeCache>()),
      reports(std::make_unique<ContactReports>(*this)), matrixVersion(Physics::MatrixVersion()) {
    bullet->world.setGravity(ToBt(gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // The scene destroys its objects before its systems, so normally nothing is left; whatever is
    // must not keep pointing at a world that goes away.
    btCollisionObjectArray& objects = bullet->world.getCollisionObjectArray();
    while (objects.size() > 0) {
        btCollisionObject* o = objects[objects.size() - 1];
        if (auto* rb = btRigidBody::upcast(o))
            bullet->world.removeRigidBody(rb);
        else
            bullet->world.removeCollisionObject(o);
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& metresPerSecondSquared) {
    gravity = metresPerSecondSquared;
    bullet->world.setGravity(ToBt(gravity));
    // Bodies that opted out of gravity keep their zero gravity (Bullet skips them by a flag).
    for (Rigidbody* rb : dynamicBodies) rb->body->activate();
}

void PhysicsWorld::SetTouchDistance(float metres) { touchDistance = std::max(0.0f, metres); }

// ---- Entering and leaving ----

void PhysicsWorld::Add(Collider& c) {
    c.world = this;
    c.GetTransform().AddListener(&c);
    QueuePlace(c);
}

void PhysicsWorld::Remove(Collider& c) {
    // Exits are taken while the collider still knows its body, and told once it has left, so that
    // whatever the handlers do finds the world without it.
    std::vector<ContactReports::Exit> exits = reports->TakePairsOf(c);
    Unplace(c);
    c.GetTransform().RemoveListener(&c);
    c.world = nullptr;
    c.placePending = false;
    c.dirtyQueued = false;
    c.shape.reset();
    if (!exits.empty()) reports->Tell(exits);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    rb.world = this;
    rb.GetTransform().AddListener(&rb);
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (c->world != this || c->body == &rb || FindBody(*c) != &rb) continue;
        Unplace(*c);
        QueuePlace(*c);
    }
    QueueRebuild(rb);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    rb.GetTransform().RemoveListener(&rb);
    Extract(rb);
    // Its colliders stay in the world (as static ones, or with a body further up) unless they
    // leave too, which their own OnDisable will say.
    std::vector<Collider*> orphans = std::move(rb.colliders);
    orphans.insert(orphans.end(), rb.triggers.begin(), rb.triggers.end());
    rb.colliders.clear();
    rb.triggers.clear();
    for (Collider* c : orphans) {
        if (c->object) {
            bullet->world.removeCollisionObject(c->object.get());
            c->object.reset();
        }
        c->body = nullptr;
        QueuePlace(*c);
    }
    rb.body->setCollisionShape(nullptr);
    rb.compound.reset();
    rb.world = nullptr;
    rb.rebuildPending = false;
    rb.dirtyQueued = false;
    rb.inWokenList = false;
}

void PhysicsWorld::MarkMoved(Collider& c) {
    if (c.dirtyQueued) return;
    c.dirtyQueued = true;
    moved.push_back({c.Handle(), false});
}

void PhysicsWorld::MarkMoved(Rigidbody& rb) {
    if (rb.dirtyQueued) return;
    rb.dirtyQueued = true;
    moved.push_back({rb.Handle(), true});
}

// ---- Placement ----

void PhysicsWorld::QueuePlace(Collider& c) {
    if (c.placePending) return;
    c.placePending = true;
    placeQueue.push_back({c.Handle(), false});
}

void PhysicsWorld::QueueRebuild(Rigidbody& rb) {
    if (rb.rebuildPending) return;
    rb.rebuildPending = true;
    rebuildQueue.push_back({rb.Handle(), true});
}

void PhysicsWorld::Settle() {
    if (settling || (placeQueue.empty() && rebuildQueue.empty())) return;
    settling = true;
    // Colliders first: placing them queues their bodies, which are then built once each.
    for (std::size_t i = 0; i < placeQueue.size(); ++i) {
        auto* c = static_cast<Collider*>(Object::Resolve(placeQueue[i].handle));
        if (c && c->world == this && c->placePending) Place(*c);
    }
    placeQueue.clear();
    for (std::size_t i = 0; i < rebuildQueue.size(); ++i) {
        auto* rb = static_cast<Rigidbody*>(Object::Resolve(rebuildQueue[i].handle));
        if (rb && rb->world == this && rb->rebuildPending) Rebuild(*rb);
    }
    rebuildQueue.clear();
    settling = false;
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    if (!c.CanMove()) return nullptr;
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(component.get());
            if (rb && rb->world == this) return rb;
        }
    }
    return nullptr;
}

void PhysicsWorld::Place(Collider& c) {
    c.placePending = false;
    c.layer = c.GetGameObject().Layer();
    Rigidbody* rb = FindBody(c);
    c.body = rb;
    if (rb && !c.isTrigger) {
        rb->colliders.push_back(&c);
        QueueRebuild(*rb);
        return;
    }
    if (rb) rb->triggers.push_back(&c);
    MakeOwnObject(c);
}

void PhysicsWorld::Unplace(Collider& c) {
    c.placePending = false;
    if (c.object) {
        bullet->world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (Rigidbody* rb = c.body) {
        const bool wasSolid = std::find(rb->colliders.begin(), rb->colliders.end(), &c) != rb->colliders.end();
        std::erase(rb->colliders, &c);
        std::erase(rb->triggers, &c);
        if (wasSolid) {
            // The body must not keep a compound child whose shape may go away.
            Extract(*rb);
            QueueRebuild(*rb);
        }
        c.body = nullptr;
    }
}

void PhysicsWorld::Replace(Collider& c) {
    Unplace(c);
    c.shape.reset();
    QueuePlace(c);
}

void PhysicsWorld::MakeOwnObject(Collider& c) {
    glm::vec3 scale = AbsoluteScale(c.GetTransform());
    c.shape = c.MakeShape(*shapes, scale);
    c.shapeScale = scale;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.get());
    btTransform pose = OwnPose(c);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    object->setUserPointer(PackHandle(c.Handle()));
    object->setUserIndex(c.layer);
    int bits = c.isTrigger ? TriggerBit : 0;
    if (c.body) bits |= HasBodyBit;
    if (c.body && c.body->excludeFromQueries) bits |= ExcludedBit;
    object->setUserIndex2(bits);
    object->setUserIndex3(c.body ? BodyId(*c.body) : 0);
    object->setFriction(c.friction);
    object->setRestitution(c.bounciness);
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    bullet->world.addCollisionObject(object.get());
    // A trigger riding on a body looks for overlaps every step; a static collider sleeps, so
    // Bullet neither refreshes its bounds nor tests it against other sleepers.
    object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.object = std::move(object);
}

void PhysicsWorld::Rebuild(Rigidbody& rb) {
    rb.rebuildPending = false;
    Extract(rb);
    const Transform& bt = rb.GetTransform();
    const glm::vec3 bodyPosition = bt.Position();
    const glm::quat bodyRotation = bt.Rotation();
    const glm::quat toBody = glm::inverse(bodyRotation);
    for (Collider* c : rb.colliders) {
        const Transform& ct = c->GetTransform();
        glm::vec3 scale = AbsoluteScale(ct);
        if (!c->shape || scale != c->shapeScale) {
            c->shape = c->MakeShape(*shapes, scale);
            c->shapeScale = scale;
        }
        c->framePosition = toBody * (ct.TransformPoint(c->center) - bodyPosition);
        c->frameRotation = glm::normalize(toBody * ct.Rotation());
    }
    std::unique_ptr<btCompoundShape> oldCompound = std::move(rb.compound);
    if (rb.colliders.empty()) {
        rb.body->setCollisionShape(nullptr);
        return;
    }
    if (rb.colliders.size() == 1) {
        // One collider: the Bullet body sits at its centre, so it turns about it, and no compound
        // is needed.
        Collider& c = *rb.colliders[0];
        rb.offsetPosition = c.framePosition;
        rb.offsetRotation = c.frameRotation;
        rb.body->setCollisionShape(c.shape.get());
    } else {
        rb.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rb.colliders.size()));
        for (Collider* c : rb.colliders)
            rb.compound->addChildShape(ToBt(c->framePosition, c->frameRotation), c->shape.get());
        rb.offsetPosition = glm::vec3(0.0f);
        rb.offsetRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        rb.body->setCollisionShape(rb.compound.get());
    }
    Insert(rb);
}

void PhysicsWorld::Insert(Rigidbody& rb) {
    if (rb.inBulletWorld || !rb.body->getCollisionShape()) return;
    btRigidBody& body = *rb.body;
    const btTransform pose = PoseOf(rb.GetTransform()) * ToBt(rb.offsetPosition, rb.offsetRotation);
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
    int bits = BodyBit | HasBodyBit;
    if (!rb.isKinematic) bits |= DynamicBit;
    if (rb.excludeFromQueries) bits |= ExcludedBit;
    body.setUserIndex2(bits);
    body.setUserIndex3(BodyId(rb));
    const Collider& first = *rb.colliders.front();
    body.setFriction(first.friction);
    body.setRestitution(first.bounciness);
    bullet->world.addRigidBody(&body);
    rb.inBulletWorld = true;
    rb.ApplySettings();
    if (rb.isKinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body rests until its transform moves.
        body.forceActivationState(rb.sleepingAllowed ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(rb.sleepingAllowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        body.setDeactivationTime(0.0f);
        dynamicBodies.push_back(&rb);
    }
}

void PhysicsWorld::Extract(Rigidbody& rb) {
    if (!rb.inBulletWorld) return;
    bullet->world.removeRigidBody(rb.body.get());
    rb.inBulletWorld = false;
    std::erase(dynamicBodies, &rb);
}

void PhysicsWorld::Reinsert(Rigidbody& rb) {
    Extract(rb);
    rb.body->setLinearVelocity(btVector3(0, 0, 0));
    rb.body->setAngularVelocity(btVector3(0, 0, 0));
    rb.body->clearForces();
    Insert(rb);
}

void PhysicsWorld::ApplyMaterial(Collider& c) {
    if (c.object) {
        c.object->setFriction(c.friction);
        c.object->setRestitution(c.bounciness);
    } else if (c.body && !c.body->colliders.empty() && c.body->colliders.front() == &c) {
        c.body->body->setFriction(c.friction);
        c.body->body->setRestitution(c.bounciness);
    }
}

void PhysicsWorld::ApplyQueryExclusion(Rigidbody& rb) {
    auto apply = [&](btCollisionObject& o) {
        int bits = o.getUserIndex2() & ~ExcludedBit;
        o.setUserIndex2(rb.excludeFromQueries ? bits | ExcludedBit : bits);
    };
    if (rb.inBulletWorld) apply(*rb.body);
    for (Collider* t : rb.triggers)
        if (t->object) apply(*t->object);
}

void PhysicsWorld::NoteAwakeKinematic(Rigidbody& rb) {
    // Steps are counted when they end: stepIndex + 1 is the step about to run.
    rb.movedInStep = stepIndex + 1;
    if (rb.inWokenList || !rb.sleepingAllowed) return;
    rb.inWokenList = true;
    wokenKinematics.push_back(rb.Handle());
}

int PhysicsWorld::BodyId(const Rigidbody& body) { return static_cast<int>(body.Handle().index) + 1; }

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    Object* o = Object::Resolve(UnpackHandle(object.getUserPointer()));
    if (!o) return nullptr;
    if (!(object.getUserIndex2() & BodyBit)) return static_cast<Collider*>(o);
    auto* rb = static_cast<Rigidbody*>(o);
    if (rb->colliders.empty()) return nullptr;
    if (rb->colliders.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(rb->colliders.size()))
        return rb->colliders.front();
    return rb->colliders[static_cast<std::size_t>(childIndex)];
}

// ---- The step ----

void PhysicsWorld::FixedStep(float deltaSeconds) {
    if (deltaSeconds <= 0.0f) return;
    if (Physics::MatrixVersion() != matrixVersion) RefilterPairs();
    Settle();
    if (deltaSeconds != stepSeconds) {
        stepSeconds = deltaSeconds;
        for (Rigidbody* rb : dynamicBodies) rb->ApplySettings();
    }
    SyncMoved();
    SleepStillKinematics();
    PrepareManifolds();
    for (Rigidbody* rb : dynamicBodies) rb->stepStartVelocity = ToGlm(rb->body->getLinearVelocity());
    // One Bullet step of exactly the fixed step: no sub-steps, no interpolation.
    bullet->world.stepSimulation(deltaSeconds, 0, deltaSeconds);
    WriteBack();
    ++stepIndex;
    reports->Update(bullet->dispatcher, touchDistance);
}

void PhysicsWorld::RefilterPairs() {
    matrixVersion = Physics::MatrixVersion();
    // New proxies make Bullet ask the filter again for every pair.
    btCollisionObjectArray& objects = bullet->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) bullet->world.refreshBroadphaseProxy(objects[i]);
}

void PhysicsWorld::SyncMoved() {
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const Entry e = moved[i];
        Object* o = Object::Resolve(e.handle);
        if (!o) continue;
        if (e.isBody) {
            auto* rb = static_cast<Rigidbody*>(o);
            if (rb->world != this || !rb->dirtyQueued) continue;
            rb->dirtyQueued = false;
            SyncBody(*rb);
        } else {
            auto* c = static_cast<Collider*>(o);
            if (c->world != this || !c->dirtyQueued) continue;
            c->dirtyQueued = false;
            SyncCollider(*c);
        }
    }
    moved.clear();
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
    if (!rb.inBulletWorld) return;
    btRigidBody& body = *rb.body;
    const btTransform pose = PoseOf(rb.GetTransform()) * ToBt(rb.offsetPosition, rb.offsetRotation);
    if (rb.isKinematic) {
        // Bullet sweeps it from its last pose to this one in the step, giving it the velocity
        // that pushes dynamic bodies and wakes those resting on it.
        body.setWorldTransform(pose);
        body.activate(true);
        NoteAwakeKinematic(rb);
    } else {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();
        body.activate(true);
    }
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (c.placePending) return;
    if (c.object) {
        c.object->setWorldTransform(OwnPose(c));
        if (!c.body) {
            // A sleeping static object keeps its bounds unless told.
            bullet->world.updateSingleAabb(c.object.get());
            c.movedInStep = stepIndex + 1;
            staticMoved = true;
        }
        return;
    }
    Rigidbody* rb = c.body;
    if (!rb) return;
    // A solid collider on a child object moved: rebuild its body only if it moved relative to it.
    const Transform& bt = rb->GetTransform();
    const Transform& ct = c.GetTransform();
    const glm::quat toBody = glm::inverse(bt.Rotation());
    const glm::vec3 position = toBody * (ct.TransformPoint(c.center) - bt.Position());
    const glm::quat rotation = glm::normalize(toBody * ct.Rotation());
    if (!Near(position, c.framePosition) || !Near(rotation, c.frameRotation) || AbsoluteScale(ct) != c.shapeScale)
        QueueRebuild(*rb);
}

void PhysicsWorld::SleepStillKinematics() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < wokenKinematics.size(); ++i) {
        auto* rb = static_cast<Rigidbody*>(Object::Resolve(wokenKinematics[i]));
        if (!rb || rb->world != this || !rb->inWokenList) continue;
        if (rb->movedInStep == stepIndex + 1 || !rb->inBulletWorld) {
            wokenKinematics[kept++] = wokenKinematics[i];
            continue;
        }
        rb->inWokenList = false;
        if (!rb->sleepingAllowed || !rb->isKinematic) continue;
        // It did not move since the last step: it rests again, with no velocity left over.
        rb->body->setLinearVelocity(btVector3(0, 0, 0));
        rb->body->setAngularVelocity(btVector3(0, 0, 0));
        rb->body->forceActivationState(ISLAND_SLEEPING);
    }
    wokenKinematics.resize(kept);
}

void PhysicsWorld::PrepareManifolds() {
    const bool wake = staticMoved;
    staticMoved = false;
    const int count = bullet->dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = bullet->dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (wake) {
            // Bullet wakes what a moving kinematic body touches, but not what a moved static one does.
            const btCollisionObject* ends[2] = {a, b};
            for (int side = 0; side < 2; ++side) {
                const btCollisionObject* still = ends[side];
                const btCollisionObject* sleeper = ends[1 - side];
                if (!still->isStaticObject() || sleeper->isStaticOrKinematicObject() || sleeper->isActive()) continue;
                const Collider* c = ColliderOf(*still, -1);
                if (c && c->movedInStep == stepIndex + 1) sleeper->activate();
            }
        }
        // A trigger passes through what it overlaps, so a point Bullet keeps from an earlier step
        // (entering through a side face, say) only gets deeper and would hold the pair long after
        // the shapes parted. Trigger pairs therefore start each step empty; only pairs that this
        // step's collision pass will refill (one side awake) are emptied.
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        if (trigger && (a->isActive() || b->isActive())) manifold->clearManifold();
    }
}

void PhysicsWorld::WriteBack() {
    writingBack = true;
    for (Rigidbody* rb : dynamicBodies) {
        const btRigidBody& body = *rb->body;
        if (!body.isActive()) continue;
        const btTransform object =
            body.getWorldTransform() * ToBt(rb->offsetPosition, rb->offsetRotation).inverse();
        rb->GetTransform().SetPositionAndRotation(ToGlm(object.getOrigin()), ToGlm(object.getRotation()));
    }
    writingBack = false;
}

// ---- Queries ----

struct PhysicsWorld::RayCollector final : btCollisionWorld::RayResultCallback {
    std::uint32_t layerMask = Physics::AllLayers;
    bool hitTriggers = false;
    bool all = false;
    btVector3 from, to;
    float length = 0.0f;
    std::vector<RaycastHit>* hits = nullptr;
    RaycastHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int bits = o->getUserIndex2();
        if (bits & ExcludedBit) return false;
        if ((bits & TriggerBit) && !hitTriggers) return false;
        // A compound body's children are checked one by one, as they may sit on other layers.
        if (!(bits & BodyBit) && !(layerMask >> o->getUserIndex() & 1u)) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject& o = *result.m_collisionObject;
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(o, (o.getUserIndex2() & BodyBit) ? child : -1);
        if (!c || !(layerMask >> c->layer & 1u)) return m_closestHitFraction;
        if (!all && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        RaycastHit hit;
        hit.Point = ToGlm(from.lerp(to, result.m_hitFraction));
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : o.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.Normal = Vec::Normalized(ToGlm(normal));
        hit.Distance = result.m_hitFraction * length;
        hit.collider = c;
        hit.rigidbody = c->body;
        if (all) {
            hits->push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = &o;
        best = hit;
        return m_closestHitFraction;
    }
};

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 d = Vec::Normalized(direction);
    float length = std::min(maxDistance, MaxRayDistance);
    if (d == glm::vec3(0.0f) || !(length > 0.0f)) return std::nullopt;
    Settle();
    RayCollector ray;
    ray.m_flags = RayFlags;
    ray.layerMask = layerMask;
    ray.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && Physics::QueriesHitTriggers());
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + d * length);
    ray.length = length;
    bullet->world.rayTest(ray.from, ray.to, ray);
    if (!ray.hasHit()) return std::nullopt;
    return ray.best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 d = Vec::Normalized(direction);
    float length = std::min(maxDistance, MaxRayDistance);
    if (d == glm::vec3(0.0f) || !(length > 0.0f)) return hits;
    Settle();
    RayCollector ray;
    ray.m_flags = RayFlags;
    ray.layerMask = layerMask;
    ray.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && Physics::QueriesHitTriggers());
    ray.all = true;
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + d * length);
    ray.length = length;
    ray.hits = &hits;
    bullet->world.rayTest(ray.from, ray.to, ray);
    // Nearest first; equal distances in creation order, so the order never depends on Bullet's.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        return a.GetCollider()->CreationIndex() < b.GetCollider()->CreationIndex();
    });
    // One hit per collider, its nearest: a plane is two triangles to Bullet, and a ray along their
    // shared edge meets both.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < kept && !seen; ++j) seen = hits[j].GetCollider() == hits[i].GetCollider();
        if (!seen) hits[kept++] = hits[i];
    }
    hits.resize(kept);
    return hits;
}

PhysicsWorld::Statistics PhysicsWorld::GetStatistics() {
    Settle();
    Statistics s;
    const btCollisionObjectArray& objects = bullet->world.getCollisionObjectArray();
    s.CollisionObjects = objects.size();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive()) ++s.ActiveObjects;
    s.Manifolds = bullet->dispatcher.getNumManifolds();
    s.TouchingPairs = reports->TouchingCount();
    s.Steps = stepIndex;
    return s;
}

} // namespace Engine
