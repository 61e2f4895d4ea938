#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Vector.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactReports.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/ShapeCache.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {


btTransform PoseOf(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }


/// Pose of a collider that has its own collision object: its centre, turned with its object.
btTransform OwnPose(const Collider& c) {
    const Transform& t = c.GetTransform();
    return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

glm::vec3 AbsoluteScale(const Transform& t) { return glm::abs(t.LossyScale()); }

/// How far around a moving body or a trigger resting objects are brought into Bullet's world
/// (metres, plus twice the distance it covers in a step), and for how many steps they stay after
/// nothing is near any more.
constexpr float RestReachMetres = 0.5f;
constexpr std::uint64_t RestGraceSteps = 25;
/// Leaves entering the resting tree in one batch beyond which the tree is rebuilt whole.
constexpr int RestRebuildBatch = 256;

btDbvtVolume BoundsOf(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    return btDbvtVolume::FromMM(lo, hi);
}

bool Contains(const btVector3& lo, const btVector3& hi, const btVector3& innerLo, const btVector3& innerHi) {
    return lo.x() <= innerLo.x() && lo.y() <= innerLo.y() && lo.z() <= innerLo.z() && innerHi.x() <= hi.x() &&
           innerHi.y() <= hi.y() && innerHi.z() <= hi.z();
}

bool IsDormant(const btCollisionObject& o) { return (o.getUserIndex2() & DormantBit) != 0; }

bool IsResting(const btCollisionObject& o) { return (o.getUserIndex2() & RestingBit) != 0; }

/// Collects the objects of the resting tree's leaves that are at rest.
struct LeafCollector final : btDbvt::ICollide {
    std::vector<btCollisionObject*>* found = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* o = static_cast<btCollisionObject*>(leaf->data);
        if (IsResting(*o)) found->push_back(o);
    }
};

/// The shape a body has now: its stand-in's or its Bullet body's.
btCollisionShape* ShapeOf(btRigidBody* body, btCollisionObject* standIn) {
    if (standIn) return standIn->getCollisionShape();
    return body ? body->getCollisionShape() : nullptr;
}

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

} // namespace


PhysicsWorld::PhysicsWorld(Scene& owner)
    // Bullet's allocator is routed before the world's first Bullet object.
    : scene(&owner), bullet((BulletMemory::Install(), std::make_unique<Bullet>())), shapes(std::make_unique<ShapeCache>()),
      reports(std::make_unique<ContactReports>(*this)), matrixVersion(Physics::MatrixVersion()) {
    bullet->world.setGravity(ToBt(gravity));
    // The step's working lists fill and empty every step; room for a busy field from the start,
    // so that a match does not grow them as it goes.
    constexpr std::size_t Room = 512;
    placeQueue.reserve(Room);
    rebuildQueue.reserve(Room);
    moved.reserve(Room);
    wokenKinematics.reserve(Room);
    residents.reserve(Room);
    wanted.reserve(Room);
    wantedOrder.reserve(Room);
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
    std::vector<ContactReports::Exit>& exits = reports->TakePairsOf(c);
    Unplace(c);
    c.GetTransform().RemoveListener(&c);
    c.world = nullptr;
    c.placePending = false;
    c.dirtyQueued = false;
    // The shape stays with the collider: entering the world again (a tile shown after hiding)
    // takes it as it is unless the scale changed.
    reports->Tell(exits);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    rb.world = this;
    rb.GetTransform().AddListener(&rb);
    // Colliders already in the world below this body now belong to it. Usually there are none (a
    // tile's body is enabled before its collider), and then no list is made.
    if (HasCollidersInWorld(rb.GetGameObject())) {
        for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>()) {
            if (c->world != this || c->body == &rb || FindBody(*c) != &rb) continue;
            Unplace(*c);
            QueuePlace(*c);
        }
    }
    QueueRebuild(rb);
}

bool PhysicsWorld::HasCollidersInWorld(const GameObject& object) const {
    if (!object.ActiveInHierarchy()) return false;
    for (const auto& component : object.Components()) {
        const auto* c = dynamic_cast<const Collider*>(component.get());
        if (c && c->world == this) return true;
    }
    for (const Transform* child : object.GetTransform().Children())
        if (HasCollidersInWorld(child->GetGameObject())) return true;
    return false;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    rb.GetTransform().RemoveListener(&rb);
    Extract(rb);
    // Its colliders stay in the world (as static ones, or with a body further up) unless they
    // leave too, which their own OnDisable will say.
    // The body keeps its lists' room for when it comes back (a tile shown again).
    std::vector<Collider*>& orphans = orphanScratch;
    orphans.assign(rb.colliders.begin(), rb.colliders.end());
    orphans.insert(orphans.end(), rb.triggers.begin(), rb.triggers.end());
    rb.colliders.clear();
    rb.triggers.clear();
    for (Collider* c : orphans) {
        if (c->object) {
            RemoveObject(*c->object, c->restLeaf);
            std::erase(triggerColliders, c);
            c->object.reset();
        }
        c->body = nullptr;
        QueuePlace(*c);
    }
    orphans.clear();
    if (rb.body) rb.body->setCollisionShape(nullptr);
    rb.standIn.reset();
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
    restInserts = 0;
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
    // Leaves inserted one by one (a field built row by row) make a poor tree for rays: a large
    // batch (a field being built) gets the tree rebuilt whole. In play objects enter a few at a
    // time and resting ones keep their leaves, so the tree is only ever updated in place.
    if (restInserts > RestRebuildBatch) bullet->restTree.optimizeTopDown();
    restInserts = 0;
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
    if (rb) {
        rb->triggers.push_back(&c);
        // A body that carries a trigger keeps it looking for overlaps: it never rests out of the world.
        EndRest(*rb);
    }
    MakeOwnObject(c);
}

void PhysicsWorld::Unplace(Collider& c) {
    c.placePending = false;
    if (c.object) {
        RemoveObject(*c.object, c.restLeaf);
        std::erase(triggerColliders, &c);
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
    if (!c.shape || scale != c.shapeScale) {
        c.shape = c.MakeShape(*shapes, scale);
        c.shapeScale = scale;
    }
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
    // A trigger riding on a body looks for overlaps every step; a static collider sleeps, so
    // Bullet neither refreshes its bounds nor tests it against other sleepers.
    object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.object = std::move(object);
    if (c.isTrigger) triggerColliders.push_back(&c);
    if (MayRest(c)) {
        // It waits out of Bullet's world until something that moves comes near.
        c.object->setUserIndex2(c.object->getUserIndex2() | DormantBit | RestingBit);
        ++dormantCount;
        c.restLeaf = bullet->restTree.insert(BoundsOf(*c.object), c.object.get());
        ++restInserts;
    } else {
        bullet->world.addCollisionObject(c.object.get());
    }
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
    auto setShape = [&rb](btCollisionShape* shape) {
        if (rb.standIn)
            rb.standIn->setCollisionShape(shape);
        else
            rb.Body().setCollisionShape(shape);
    };
    if (rb.colliders.empty()) {
        setShape(nullptr);
        return;
    }
    if (rb.colliders.size() == 1) {
        // One collider: the Bullet body sits at its centre, so it turns about it, and no compound
        // is needed.
        Collider& c = *rb.colliders[0];
        rb.offsetPosition = c.framePosition;
        rb.offsetRotation = c.frameRotation;
        setShape(c.shape.get());
    } else {
        rb.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rb.colliders.size()));
        for (Collider* c : rb.colliders)
            rb.compound->addChildShape(ToBt(c->framePosition, c->frameRotation), c->shape.get());
        rb.offsetPosition = glm::vec3(0.0f);
        rb.offsetRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        setShape(rb.compound.get());
    }
    Insert(rb);
}

void PhysicsWorld::Insert(Rigidbody& rb) {
    if (rb.inBulletWorld || !ShapeOf(rb.body.get(), rb.standIn.get())) return;
    const btTransform pose = PoseOf(rb.GetTransform()) * ToBt(rb.offsetPosition, rb.offsetRotation);
    int bits = BodyBit | HasBodyBit;
    if (!rb.isKinematic) bits |= DynamicBit;
    if (rb.excludeFromQueries) bits |= ExcludedBit;
    rb.inBulletWorld = true;
    if (rb.isKinematic && rb.sleepingAllowed && rb.triggers.empty()) {
        // A kinematic body rests until its transform moves, out of Bullet's world unless
        // something that moves comes near. Until then a stand-in with its shape, pose and user
        // data is all it needs (rays and the resting tree read no more): a field of ten thousand
        // tiles keeps ten thousand Bullet bodies fewer.
        btCollisionShape* shape = ShapeOf(rb.body.get(), rb.standIn.get());
        if (!rb.standIn) rb.standIn = std::make_unique<btCollisionObject>();
        rb.body.reset();
        btCollisionObject& standIn = *rb.standIn;
        standIn.setCollisionShape(shape);
        standIn.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        standIn.setWorldTransform(pose);
        standIn.setInterpolationWorldTransform(pose);
        standIn.setUserPointer(PackHandle(rb.Handle()));
        standIn.setUserIndex(rb.GetGameObject().Layer());
        standIn.setUserIndex2(bits | DormantBit | RestingBit);
        standIn.setUserIndex3(BodyId(rb));
        ++dormantCount;
        PutLeaf(standIn, rb.restLeaf);
        rb.restLeaf->data = &standIn;
        return;
    }
    btRigidBody& body = rb.Body();
    Configure(rb, body, pose, bits);
    bullet->world.addRigidBody(&body);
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
    RemoveObject(ObjectOf(rb), rb.restLeaf);
    rb.inBulletWorld = false;
    std::erase(dynamicBodies, &rb);
}

void PhysicsWorld::Reinsert(Rigidbody& rb) {
    Extract(rb);
    if (rb.body) {
        rb.body->setLinearVelocity(btVector3(0, 0, 0));
        rb.body->setAngularVelocity(btVector3(0, 0, 0));
        rb.body->clearForces();
    }
    Insert(rb);
}

void PhysicsWorld::ApplyMaterial(Collider& c) {
    if (c.object) {
        c.object->setFriction(c.friction);
        c.object->setRestitution(c.bounciness);
    } else if (c.body && c.body->body && !c.body->colliders.empty() && c.body->colliders.front() == &c) {
        c.body->body->setFriction(c.friction);
        c.body->body->setRestitution(c.bounciness);
    }
}

void PhysicsWorld::ApplyQueryExclusion(Rigidbody& rb) {
    auto apply = [&](btCollisionObject& o) {
        int bits = o.getUserIndex2() & ~ExcludedBit;
        o.setUserIndex2(rb.excludeFromQueries ? bits | ExcludedBit : bits);
    };
    if (rb.inBulletWorld) apply(ObjectOf(rb));
    for (Collider* t : rb.triggers)
        if (t->object) apply(*t->object);
}

void PhysicsWorld::NoteAwakeKinematic(Rigidbody& rb) {
    EndRest(rb);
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

// ---- Resting ----
//
// Bullet visits every body in its world several times a step, asleep or not; ten thousand resting
// tiles would cost more than all the contacts of a match. So kinematic bodies and static
// colliders at rest wait out of Bullet's world, in a tree of their bounds, and enter it only while
// a dynamic body or a trigger is near (queries look in the tree too). They leave again once
// nothing has come near for a while. Whether a tile is in Bullet's world or not changes no
// outcome: nothing near it could have touched it.

bool PhysicsWorld::MayRest(const Collider& c) const { return c.object && !c.body && !c.isTrigger && c.CanMove(); }

void PhysicsWorld::PutLeaf(btCollisionObject& o, btDbvtNode*& leaf) {
    btDbvtVolume bounds = BoundsOf(o);
    if (leaf) {
        // The leaf kept from its last rest moves to the new bounds: no node is made or freed.
        bullet->restTree.update(leaf, bounds);
    } else {
        leaf = bullet->restTree.insert(bounds, &o);
        ++restInserts;
    }
}

void PhysicsWorld::BeginRest(btCollisionObject& o, btDbvtNode*& leaf, std::uint64_t& wantedInStep) {
    if (leaf && IsResting(o)) return;
    PutLeaf(o, leaf);
    o.setUserIndex2(o.getUserIndex2() | RestingBit);
    // It stays in Bullet's world for the grace time, as if just wanted.
    wantedInStep = stepIndex + 1;
    if (!IsDormant(o)) residents.push_back(&o);
}

void PhysicsWorld::EndRest(Rigidbody& rb) {
    if (!rb.restLeaf) return;
    btCollisionObject& o = ObjectOf(rb);
    if (!IsResting(o)) return;
    // The leaf stays, out of every search, until the body rests again or leaves the world.
    o.setUserIndex2(o.getUserIndex2() & ~RestingBit);
    std::erase(residents, &o);
    if (IsDormant(o)) Rouse(o);
}

void PhysicsWorld::RemoveObject(btCollisionObject& o, btDbvtNode*& leaf) {
    if (leaf) {
        bullet->restTree.remove(leaf);
        leaf = nullptr;
        if (IsResting(o)) std::erase(residents, &o);
        o.setUserIndex2(o.getUserIndex2() & ~RestingBit);
    }
    if (IsDormant(o)) {
        o.setUserIndex2(o.getUserIndex2() & ~DormantBit);
        --dormantCount;
        return;
    }
    if (auto* body = btRigidBody::upcast(&o))
        bullet->world.removeRigidBody(body);
    else
        bullet->world.removeCollisionObject(&o);
}

btCollisionObject& PhysicsWorld::Rouse(btCollisionObject& standing) {
    btCollisionObject* entering = &standing;
    if ((standing.getUserIndex2() & BodyBit) && !btRigidBody::upcast(&standing)) {
        // A body's stand-in: the body is made now, in its place.
        auto* rb = static_cast<Rigidbody*>(Object::Resolve(UnpackHandle(standing.getUserPointer())));
        Materialize(*rb);
        entering = rb->body.get();
    }
    btCollisionObject& o = *entering;
    if (auto* body = btRigidBody::upcast(&o))
        bullet->world.addRigidBody(body);
    else
        bullet->world.addCollisionObject(&o);
    o.forceActivationState(ISLAND_SLEEPING);
    o.setUserIndex2(o.getUserIndex2() & ~DormantBit);
    --dormantCount;
    return o;
}

void PhysicsWorld::Doze(btCollisionObject& o) {
    auto* body = btRigidBody::upcast(&o);
    if (body)
        bullet->world.removeRigidBody(body);
    else
        bullet->world.removeCollisionObject(&o);
    o.setUserIndex2(o.getUserIndex2() | DormantBit);
    ++dormantCount;
    if (!body) return;
    // A resting kinematic body gives its Bullet body back for a stand-in while it waits.
    auto* rb = static_cast<Rigidbody*>(Object::Resolve(UnpackHandle(o.getUserPointer())));
    if (!rb || !rb->isKinematic || !rb->sleepingAllowed || !rb->triggers.empty()) return;
    Dematerialize(*rb);
}

std::uint64_t* PhysicsWorld::WantedStamp(const btCollisionObject& o) {
    Object* owner = Object::Resolve(UnpackHandle(o.getUserPointer()));
    if (!owner) return nullptr;
    if (o.getUserIndex2() & BodyBit) return &static_cast<Rigidbody*>(owner)->wantedInStep;
    return &static_cast<Collider*>(owner)->wantedInStep;
}

void PhysicsWorld::UpdateResting() {
    if (!bullet->restTree.m_root) return;
    const std::uint64_t upcoming = stepIndex + 1;
    wanted.clear();
    LeafCollector collector;
    collector.found = &wanted;
    auto reachFrom = [&](const btCollisionObject& o, const btVector3& velocity) {
        if (o.getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE) return;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        const btScalar reach = RestReachMetres + 2.0f * velocity.length() * stepSeconds;
        const btVector3 grow(reach, reach, reach);
        bullet->restTree.collideTVNoStackAlloc(bullet->restTree.m_root, btDbvtVolume::FromMM(lo - grow, hi + grow),
                                               bullet->queryStack, collector);
    };
    for (const Rigidbody* rb : dynamicBodies) reachFrom(*rb->body, rb->body->getLinearVelocity());
    for (const Collider* c : triggerColliders) {
        // A dynamic body's own reach covers the triggers that lie within it.
        if (c->body && !c->body->isKinematic && c->body->inBulletWorld) {
            btVector3 lo, hi, bodyLo, bodyHi;
            c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), lo, hi);
            c->body->body->getCollisionShape()->getAabb(c->body->body->getWorldTransform(), bodyLo, bodyHi);
            const btVector3 grow(RestReachMetres, RestReachMetres, RestReachMetres);
            if (Contains(bodyLo - grow, bodyHi + grow, lo, hi)) continue;
        }
        reachFrom(*c->object, c->body && c->body->body ? c->body->body->getLinearVelocity() : btVector3(0, 0, 0));
    }
    // In creation order, whatever the tree's shape: the order of entering Bullet's world is part
    // of what the simulation does.
    wantedOrder.clear();
    for (btCollisionObject* o : wanted) {
        Object* owner = Object::Resolve(UnpackHandle(o->getUserPointer()));
        if (owner) wantedOrder.push_back({owner->CreationIndex(), o});
    }
    std::sort(wantedOrder.begin(), wantedOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < wantedOrder.size(); ++i) {
        if (i > 0 && wantedOrder[i].first == wantedOrder[i - 1].first) continue;
        btCollisionObject& o = *wantedOrder[i].second;
        if (std::uint64_t* stamp = WantedStamp(o)) *stamp = upcoming;
        if (IsDormant(o)) residents.push_back(&Rouse(o));
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < residents.size(); ++i) {
        btCollisionObject& o = *residents[i];
        const std::uint64_t* stamp = WantedStamp(o);
        if (stamp && *stamp + RestGraceSteps < upcoming) {
            Doze(o);
            continue;
        }
        residents[kept++] = &o;
    }
    residents.resize(kept);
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
    UpdateResting();
    WakeBodiesOnMovedStatics();
    for (Rigidbody* rb : dynamicBodies) rb->stepStartVelocity = ToGlm(rb->body->getLinearVelocity());
    bullet->dispatcher.overlaps.clear();
    bullet->dispatcher.touchDistance = touchDistance;
    // One Bullet step of exactly the fixed step: no sub-steps, no interpolation.
    bullet->world.stepSimulation(deltaSeconds, 0, deltaSeconds);
    WriteBack();
    ++stepIndex;
    reports->Update(bullet->dispatcher, bullet->dispatcher.overlaps, touchDistance);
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
    const btTransform pose = PoseOf(rb.GetTransform()) * ToBt(rb.offsetPosition, rb.offsetRotation);
    if (rb.isKinematic) {
        // Bullet sweeps it from its last pose to this one in the step, giving it the velocity
        // that pushes dynamic bodies and wakes those resting on it.
        EndRest(rb);
        btRigidBody& body = rb.Body();
        body.setWorldTransform(pose);
        body.activate(true);
        NoteAwakeKinematic(rb);
    } else {
        btRigidBody& body = rb.Body();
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
        if (c.restLeaf && IsResting(*c.object)) {
            btDbvtVolume bounds = BoundsOf(*c.object);
            bullet->restTree.update(c.restLeaf, bounds);
        }
        if (IsDormant(*c.object)) return;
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
        btRigidBody& body = rb->Body();
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ISLAND_SLEEPING);
        if (rb->triggers.empty()) BeginRest(ObjectOf(*rb), rb->restLeaf, rb->wantedInStep);
    }
    wokenKinematics.resize(kept);
}

void PhysicsWorld::WakeBodiesOnMovedStatics() {
    if (!staticMoved) return;
    staticMoved = false;
    const int count = bullet->dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = bullet->dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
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

PhysicsWorld::Statistics PhysicsWorld::GetStatistics() {
    Settle();
    Statistics s;
    const btCollisionObjectArray& objects = bullet->world.getCollisionObjectArray();
    s.CollisionObjects = objects.size();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive()) ++s.ActiveObjects;
    s.Manifolds = bullet->dispatcher.getNumManifolds();
    s.TouchingPairs = reports->TouchingCount();
    s.RestingObjects = dormantCount;
    s.Steps = stepIndex;
    return s;
}

} // namespace Engine
