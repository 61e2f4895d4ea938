#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btRigidBody;
class btTransform;
struct btDbvtNode;

namespace Engine {

class Collider;
class ContactReports;
class GameObject;
class Rigidbody;
class ShapeCache;

/// The physics of one scene, over a Bullet dynamics world: made on first use by
/// `scene.System<PhysicsWorld>()` and stepped by the frame loop right after the components'
/// FixedUpdate. Each step:
///   1. colliders and bodies that entered the world are placed, changed bodies rebuilt;
///   2. kinematic bodies and static colliders whose transforms moved take their new poses
///      (nothing else is visited: resting tiles cost nothing), and sleeping bodies that a moved
///      static collider touches wake up; resting objects near moving ones enter Bullet's world,
///      those long left alone leave it;
///   3. Bullet steps once, by the fixed step (pairs with a trigger get an overlap test, not a
///      contact manifold);
///   4. dynamic bodies that are awake write their poses to their transforms;
///   5. touching pairs are read from Bullet's contact manifolds, and the pairs that started or
///      stopped touching are reported: OnCollisionEnter, OnTriggerEnter, then OnTriggerExit,
///      each in the order of the two colliders' creation, each side of a pair getting its own.
/// A pair touches while one of its contact points is within `TouchDistance` (a manifold alone,
/// which Bullet keeps for nearby shapes, is not a touch).
///
/// Reports go to the enabled components of the collider's object and, when the collider belongs
/// to a rigid body on another object, to those of the body's object. Objects whose destruction
/// has been asked for hear no more reports. When a collider leaves the world (disabled,
/// deactivated or destroyed) the trigger pairs it was in are reported as exits at once, to both
/// sides.
///
/// Deterministic for the same build and the same calls: no wall clock, no address or hash order
/// anywhere an outcome depends on it.
class PhysicsWorld final : public SceneSystem {
public:
    static constexpr glm::vec3 DefaultGravity{0.0f, -9.81f, 0.0f};
    static constexpr float DefaultTouchDistance = 0.005f;
    /// Rays asked to go "forever" stop here.
    static constexpr float MaxRayDistance = 100000.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& GetScene() const { return *scene; }

    glm::vec3 Gravity() const { return gravity; }
    void SetGravity(const glm::vec3& metresPerSecondSquared);

    /// Contact points at most this far apart (metres) make a pair touch.
    float TouchDistance() const { return touchDistance; }
    void SetTouchDistance(float metres);

    /// The nearest collider along the ray within maxDistance, on a layer of `layerMask`.
    /// Triggers count only when asked; colliders of bodies that keep out of queries never count.
    /// A zero direction hits nothing.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = Physics::Infinity, std::uint32_t layerMask = Physics::AllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = Physics::Infinity, std::uint32_t layerMask = Physics::AllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    void FixedStep(float deltaSeconds) override;
    /// Places the colliders and bodies that entered the world since the last step. Steps and
    /// queries do it themselves; call it to look at the world in between.
    void Settle();

    /// What the world holds right now (for tests and benchmarks).
    struct Statistics {
        int CollisionObjects = 0;
        /// Awake objects: the ones Bullet visits each step.
        int ActiveObjects = 0;
        int Manifolds = 0;
        int TouchingPairs = 0;
        /// Resting kinematic bodies and static colliders waiting out of Bullet's world.
        int RestingObjects = 0;
        std::uint64_t Steps = 0;
    };
    Statistics GetStatistics();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ContactReports;
    struct Bullet;
    struct RayCollector;
    struct RestingRay;

    struct Entry {
        ObjectHandle handle;
        bool isBody;
    };

    // Entering and leaving (from the components' OnEnable and OnDisable).
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    /// A collider of the object or below it is in this world.
    bool HasCollidersInWorld(const GameObject& object) const;
    void MarkMoved(Collider& collider);
    void MarkMoved(Rigidbody& body);

    // Placement: which body a collider belongs to and what Bullet holds for it.
    void QueuePlace(Collider& collider);
    void QueueRebuild(Rigidbody& body);
    void Place(Collider& collider);
    void Unplace(Collider& collider);
    void Replace(Collider& collider);
    Rigidbody* FindBody(const Collider& collider) const;
    void MakeOwnObject(Collider& collider);
    void Rebuild(Rigidbody& body);
    void Insert(Rigidbody& body);
    /// Gives the Bullet body everything Insert gives it (pose, mass, flags, user data, material).
    void Configure(Rigidbody& body, btRigidBody& bulletBody, const btTransform& pose, int bits);
    /// A resting body's stand-in becomes its Bullet body, in the same place of the resting tree.
    void Materialize(Rigidbody& body);
    /// The other way: a resting kinematic body gives its Bullet body back for a stand-in.
    void Dematerialize(Rigidbody& body);
    /// What stands for the body in the resting tree or Bullet's world: its stand-in or its body.
    static btCollisionObject& ObjectOf(Rigidbody& body);
    void Extract(Rigidbody& body);
    /// Switching kinematic and dynamic: out of Bullet and back in with the new flags.
    void Reinsert(Rigidbody& body);
    void ApplyMaterial(Collider& collider);
    void ApplyQueryExclusion(Rigidbody& body);
    void NoteAwakeKinematic(Rigidbody& body);

    // Resting out of Bullet's world (see PhysicsWorld.cpp).
    bool MayRest(const Collider& collider) const;
    /// Gives a resting object its leaf at its current bounds (the leaf it kept, or a new one).
    void PutLeaf(btCollisionObject& object, btDbvtNode*& leaf);
    void BeginRest(btCollisionObject& object, btDbvtNode*& leaf, std::uint64_t& wantedInStep);
    void EndRest(Rigidbody& body);
    /// Takes an object out of Bullet's world or the resting tree, wherever it is.
    void RemoveObject(btCollisionObject& object, btDbvtNode*& leaf);
    /// Brings a dormant object into Bullet's world; a body's stand-in becomes its body first, so
    /// the object that entered is returned.
    btCollisionObject& Rouse(btCollisionObject& object);
    void Doze(btCollisionObject& object);
    static std::uint64_t* WantedStamp(const btCollisionObject& object);
    void UpdateResting();
    void RayTestResting(RayCollector& ray);

    // The step.
    void RefilterPairs();
    void SyncMoved();
    void SyncBody(Rigidbody& body);
    void SyncCollider(Collider& collider);
    void SleepStillKinematics();
    /// Wakes sleeping bodies that touch static colliders moved for this step.
    void WakeBodiesOnMovedStatics();
    void WriteBack();

    /// The collider a collision object (and, for a compound body, its child) stands for.
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
    static int BodyId(const Rigidbody& body);
    bool WritingBack() const { return writingBack; }
    float StepSeconds() const { return stepSeconds; }

    Scene* scene;
    std::unique_ptr<Bullet> bullet;
    std::unique_ptr<ShapeCache> shapes;
    std::unique_ptr<ContactReports> reports;
    glm::vec3 gravity = DefaultGravity;
    float touchDistance = DefaultTouchDistance;
    float stepSeconds = 0.02f;
    std::uint64_t stepIndex = 0;
    std::uint64_t matrixVersion = 0;
    bool writingBack = false;
    bool settling = false;
    bool staticMoved = false;
    std::vector<Entry> placeQueue;
    std::vector<Entry> rebuildQueue;
    std::vector<Entry> moved;
    std::vector<Rigidbody*> dynamicBodies;
    std::vector<ObjectHandle> wokenKinematics;
    /// Triggers with their own collision objects: with the dynamic bodies, they bring resting
    /// objects near them into Bullet's world.
    std::vector<Collider*> triggerColliders;
    /// Resting objects in Bullet's world now (brought in by something near).
    std::vector<btCollisionObject*> residents;
    std::vector<btCollisionObject*> wanted;
    std::vector<std::pair<std::uint64_t, btCollisionObject*>> wantedOrder;
    /// Room reused by Remove(Rigidbody&).
    std::vector<Collider*> orphanScratch;
    int dormantCount = 0;
    int restInserts = 0;
};

} // namespace Engine
