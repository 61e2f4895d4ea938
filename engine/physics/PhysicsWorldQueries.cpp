/*
 * Casts rays through Bullet's world and then through the tree of resting objects, with one
 * RayCollector gathering the hits of both passes. Shapes that Exact accepts are tested in their
 * own frame by RayShape, reached through TestExactly; the rest go to Bullet's cast, which answers
 * through addSingleResult. Both routes end in Add, which filters by collider layer and turns a
 * fraction of the ray into a RaycastHit. Fractions from the two routes are compared directly, so
 * the collector's end points, direction and length must describe the same ray.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <optional>

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Vector.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"

// Ray queries: Bullet's world first, then the resting objects waiting outside it.

namespace Engine {

using namespace PhysicsDetail;

namespace {

/// Shapes without an exact test below go through Bullet's GJK cast (its default sub-simplex
/// cast stops up to a centimetre or two short of a hull's face).
constexpr unsigned int RayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

/// A ray in a shape's own frame: origin, unit direction, length.
struct LocalRay {
    btVector3 origin, direction;
    btScalar length;
};

/// Where a ray first enters a shape: distance along it and the outward normal (shape frame).
/// A ray that starts inside a shape does not hit it.
struct Entry {
    // PhysicsWorld has a nested Entry of its own that hides this one inside its members, which is
    // why they take these results with `auto`.
    btScalar distance;
    btVector3 normal;
};

// Clips the ray against the plane of each face. The ray is inside the hull between the last plane
// it enters and the first it leaves, so `enter` only grows, `exit` only shrinks, and crossing over
// means a miss. The normal is that of the face which set `enter`.
std::optional<Entry> RayPolyhedron(const btConvexPolyhedron& polyhedron, const LocalRay& ray) {
    btScalar enter = -BT_LARGE_FLOAT, exit = ray.length;
    btVector3 normal(0, 1, 0);
    for (int i = 0; i < polyhedron.m_faces.size(); ++i) {
        const btFace& face = polyhedron.m_faces[i];
        const btVector3 n(face.m_plane[0], face.m_plane[1], face.m_plane[2]);
        // Signed distance of the origin from the face's plane, positive outside. With height 2 and
        // approach -0.5 the plane is met at t = 4.
        const btScalar height = n.dot(ray.origin) + face.m_plane[3];
        const btScalar approach = n.dot(ray.direction);
        // A ray parallel to the face cannot cross it: outside, it misses the whole hull; otherwise
        // this face sets no limit. Handling it here also keeps the division below from dividing by
        // zero.
        if (approach == btScalar(0)) {
            if (height > 0) return std::nullopt;
            continue;
        }
        const btScalar t = -height / approach;
        if (approach < 0) {
            if (t > enter) {
                enter = t;
                normal = n;
            }
        } else {
            exit = std::min(exit, t);
        }
        if (enter > exit) return std::nullopt;
    }
    // A negative `enter` means that the origin is already past every plane it faces, so it is
    // inside or the hull lies behind it. It also covers a polyhedron without faces, where `enter`
    // keeps its starting value.
    if (enter < 0) return std::nullopt;
    return Entry{enter, normal};
}

// The same clipping as RayPolyhedron, with the box taken as three pairs of parallel faces around
// its centre.
std::optional<Entry> RayBox(const btVector3& half, const LocalRay& ray) {
    btScalar enter = -BT_LARGE_FLOAT, exit = ray.length;
    btVector3 normal(0, 1, 0);
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar o = ray.origin[axis], d = ray.direction[axis];
        // Without this case an origin exactly on a face would compute 0 / 0, and the NaN would
        // slip through the comparisons below.
        if (d == btScalar(0)) {
            if (o < -half[axis] || o > half[axis]) return std::nullopt;
            continue;
        }
        // `near` assumes the ray comes from the negative side. With half 0.5, origin 2 and
        // direction -1, near is 2.5 and far is 1.5; the swap makes the entry 1.5 and turns the
        // normal to the positive side.
        btScalar near = (-half[axis] - o) / d, far = (half[axis] - o) / d;
        btScalar side = -1;
        if (near > far) {
            std::swap(near, far);
            side = 1;
        }
        // The strict comparison lets the lower axis keep the normal when a ray meets an edge or
        // corner exactly.
        if (near > enter) {
            enter = near;
            normal = btVector3(0, 0, 0);
            normal[axis] = side;
        }
        exit = std::min(exit, far);
        if (enter > exit) return std::nullopt;
    }
    if (enter < 0) return std::nullopt;
    return Entry{enter, normal};
}

// Solves t² + 2bt + c = 0, which has no leading factor because the direction is unit length. From
// 3 away, aimed at the centre of a sphere of radius 1: b = -3, c = 8, disc = 1, so t = 2.
std::optional<Entry> RaySphere(const btVector3& centre, btScalar radius, const LocalRay& ray) {
    const btVector3 m = ray.origin - centre;
    const btScalar c = m.dot(m) - radius * radius;
    // c is zero or less when the origin is on or inside the sphere. Past this point a positive b
    // means the sphere lies behind the ray.
    if (c <= 0) return std::nullopt;
    const btScalar b = m.dot(ray.direction);
    const btScalar disc = b * b - c;
    if (b > 0 || disc < 0) return std::nullopt;
    const btScalar t = -b - btSqrt(disc);
    if (t > ray.length) return std::nullopt;
    return Entry{t, (m + ray.direction * t) / radius};
}

// Treats the capsule as an open cylinder between two spheres centred at plus and minus `half` on
// the up axis, and keeps the nearest hit of the three.
std::optional<Entry> RayCapsule(const btCapsuleShape& capsule, const LocalRay& ray) {
    const int up = capsule.getUpAxis();
    const btScalar radius = capsule.getRadius(), half = capsule.getHalfHeight();
    const btScalar along = ray.origin[up];
    // Starting inside: the origin is within the radius of the core segment.
    btVector3 nearest(0, 0, 0);
    nearest[up] = btClamped(along, -half, half);
    // Needed because the cap spheres reach into the capsule. With half 1 and radius 0.5, a ray
    // from the centre along the axis would otherwise report the upper sphere at 0.5, a point
    // inside the shape.
    if ((ray.origin - nearest).length2() <= radius * radius) return std::nullopt;
    std::optional<Entry> best;
    auto keep = [&best](const std::optional<Entry>& e) {
        if (e && (!best || e->distance < best->distance)) best = e;
    };
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    btVector3 o = ray.origin, d = ray.direction;
    o[up] = 0;
    d[up] = 0;
    const btScalar a = d.dot(d);
    // A ray along the axis has almost no sideways direction, so dividing by `a` would be
    // meaningless; such a ray can only enter through a cap.
    if (a > btScalar(1e-12)) {
        const btScalar b = o.dot(d), c = o.dot(o) - radius * radius;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar t = (-b - btSqrt(disc)) / a;
            const btScalar at = along + ray.direction[up] * t;
            // `o` and `d` have no part along the axis, so the hit divided by the radius is a unit
            // normal pointing straight out of the side.
            if (t >= 0 && t <= ray.length && at >= -half && at <= half) keep(Entry{t, (o + d * t) / radius});
        }
    }
    // Whole spheres are enough here: a ray from outside that reaches the half buried in the
    // cylinder has already crossed the side or the other cap, and that nearer hit wins in `keep`.
    btVector3 cap(0, 0, 0);
    cap[up] = half;
    keep(RaySphere(cap, radius, ray));
    cap[up] = -half;
    keep(RaySphere(cap, radius, ray));
    return best;
}

// One-sided: an origin on or below the plane gets no hit, nor does a ray running parallel or away.
// What remains has a negative approach, so the division is defined and t is positive.
std::optional<Entry> RayPlane(const btStaticPlaneShape& plane, const LocalRay& ray) {
    const btVector3& n = plane.getPlaneNormal();
    const btScalar height = n.dot(ray.origin) - plane.getPlaneConstant();
    const btScalar approach = n.dot(ray.direction);
    if (height <= 0 || approach >= 0) return std::nullopt;
    const btScalar t = -height / approach;
    if (t > ray.length) return std::nullopt;
    return Entry{t, n};
}

/// Whether the exact tests below cover the shape (and, for a compound, all of its children).
bool Exact(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
    case STATIC_PLANE_PROXYTYPE: return true;
    // RayShape dereferences this polyhedron unchecked, so a hull without one must be left to
    // Bullet.
    case CONVEX_HULL_SHAPE_PROXYTYPE: return static_cast<const btPolyhedralConvexShape&>(shape).getConvexPolyhedron() != nullptr;
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // A compound inside a compound is refused because TestExactly goes down one level and
        // RayShape has no case for compounds.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (!Exact(*compound.getChildShape(i)) || compound.getChildShape(i)->isCompound()) return false;
        return true;
    }
    default: return false;
    }
}

/// The exact test of a ray (world origin, unit direction, length) against a shape at a pose;
/// the normal comes back in world axes.
std::optional<Entry> RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                              const btVector3& direction, btScalar length) {
    // For a rotation the transpose is the inverse. Lengths survive it, so distances found in the
    // shape's frame are world distances and need no conversion.
    const btMatrix3x3 toLocal = pose.getBasis().transpose();
    const LocalRay ray{toLocal * (origin - pose.getOrigin()), toLocal * direction, length};
    std::optional<Entry> e;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: e = RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), ray); break;
    case SPHERE_SHAPE_PROXYTYPE: e = RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), ray); break;
    case CAPSULE_SHAPE_PROXYTYPE: e = RayCapsule(static_cast<const btCapsuleShape&>(shape), ray); break;
    case STATIC_PLANE_PROXYTYPE: e = RayPlane(static_cast<const btStaticPlaneShape&>(shape), ray); break;
    case CONVEX_HULL_SHAPE_PROXYTYPE:
        e = RayPolyhedron(*static_cast<const btPolyhedralConvexShape&>(shape).getConvexPolyhedron(), ray);
        break;
    // Other shape types leave the result empty, which reads as a miss; callers ask Exact first.
    default: break;
    }
    if (e) e->normal = pose.getBasis() * e->normal;
    return e;
}

} // namespace

// Works in two modes. For the nearest hit, `best` is replaced and m_closestHitFraction shrinks
// with each nearer one. With `all` set, hits go to `hits`, which must then not be null, and the
// fraction stays at its start so that Bullet cuts nothing off.
struct PhysicsWorld::RayCollector final : btCollisionWorld::RayResultCallback {
    std::uint32_t layerMask = Physics::AllLayers;
    bool hitTriggers = false;
    bool all = false;
    btVector3 from, to, direction;
    float length = 0.0f;
    std::vector<RaycastHit>* hits = nullptr;
    RaycastHit best;

    /// Bullet asks before testing an object: shapes with an exact test are tested here (and
    /// Bullet is told to skip them), the rest are left to Bullet's own ray test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Accepts(o)) return false;
        if (!Exact(*o.getCollisionShape())) return true;
        // Bullet declares this callback const, but an exact test records its hit in the collector,
        // hence the cast.
        const_cast<RayCollector*>(this)->TestExactly(o);
        return false;
    }

    // Refuses whole objects by their flags before any shape is tested. The shift binds before the
    // `&`: for layer 3 and a mask of 8, 8 >> 3 & 1 is 1, so the object passes.
    bool Accepts(const btCollisionObject& o) const {
        const int bits = o.getUserIndex2();
        if (bits & ExcludedBit) return false;
        if ((bits & TriggerBit) && !hitTriggers) return false;
        // A compound body's children are checked one by one, as they may sit on other layers.
        if (!(bits & BodyBit) && !(layerMask >> o.getUserIndex() & 1u)) return false;
        return true;
    }

    void TestExactly(const btCollisionObject& o) {
        const btCollisionShape& shape = *o.getCollisionShape();
        if (!shape.isCompound()) {
            // Add expects Bullet's measure, a fraction of the ray: a hit at 25 on a ray of 100
            // becomes 0.25. This needs a length above zero, which both queries check first.
            if (auto e = RayShape(shape, o.getWorldTransform(), from, direction, length)) Add(o, -1, e->distance / length, e->normal);
            return;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btTransform pose = o.getWorldTransform() * compound.getChildTransform(i);
            if (auto e = RayShape(*compound.getChildShape(i), pose, from, direction, length)) Add(o, i, e->distance / length, e->normal);
        }
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject& o = *result.m_collisionObject;
        // For a compound, Bullet passes the child's index in m_triangleIndex. For a mesh-like
        // shape the same field is a real triangle number, so Add ignores it unless the object is a
        // body.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal : o.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Add(o, child, result.m_hitFraction, normal);
        // Bullet uses the returned fraction to clip the rest of its search.
        return m_closestHitFraction;
    }

    void Add(const btCollisionObject& o, int child, btScalar fraction, const btVector3& normal) {
        Collider* c = ColliderOf(o, (o.getUserIndex2() & BodyBit) ? child : -1);
        // The layer is checked again here per collider, since Accepts lets a body through whatever
        // its layer.
        if (!c || !(layerMask >> c->layer & 1u)) return;
        // At an equal fraction the hit found first stays.
        if (!all && fraction >= m_closestHitFraction) return;
        RaycastHit hit;
        hit.Point = ToGlm(from.lerp(to, fraction));
        hit.Normal = Vec::Normalized(ToGlm(normal));
        hit.Distance = fraction * length;
        hit.collider = c;
        hit.rigidbody = c->body;
        if (all) {
            hits->push_back(hit);
            return;
        }
        m_closestHitFraction = fraction;
        // hasHit() looks at this pointer, so Raycast would report a miss without it. It stays null
        // when `all` is set, and RaycastAll reads `hits` instead.
        m_collisionObject = &o;
        best = hit;
    }
};

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 d = Vec::Normalized(direction);
    float length = std::min(maxDistance, MaxRayDistance);
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (d == glm::vec3(0.0f) || !(length > 0.0f)) return std::nullopt;
    Settle();
    RayCollector ray;
    ray.m_flags = RayFlags;
    ray.layerMask = layerMask;
    ray.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && Physics::QueriesHitTriggers());
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + d * length);
    ray.direction = ToBt(d);
    ray.length = length;
    bullet->world.rayTest(ray.from, ray.to, ray);
    // The collector carries its closest fraction over: after a hit at 0.4 in Bullet's world, a
    // resting object at 0.3 replaces it and one at 0.5 is dropped.
    RayTestResting(ray);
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
    ray.direction = ToBt(d);
    ray.length = length;
    ray.hits = &hits;
    bullet->world.rayTest(ray.from, ray.to, ray);
    RayTestResting(ray);
    // Nearest first; equal distances in creation order, so the order never depends on Bullet's.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        return a.GetCollider()->CreationIndex() < b.GetCollider()->CreationIndex();
    });
    // One hit per collider, its nearest: a plane is two triangles to Bullet, and a ray along their
    // shared edge meets both.
    std::size_t kept = 0;
    // Compacts in place. The list is sorted, so the first hit of a collider is its nearest, and
    // `kept` does not pass `i`, so no unread hit is overwritten: A at 2, B at 3, A at 4 becomes A,
    // B.
    for (std::size_t i = 0; i < hits.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < kept && !seen; ++j) seen = hits[j].GetCollider() == hits[i].GetCollider();
        if (!seen) hits[kept++] = hits[i];
    }
    hits.resize(kept);
    return hits;
}


/// Runs a ray against the resting objects whose bounds it crosses, as Bullet's world would.
struct PhysicsWorld::RestingRay final : btDbvt::ICollide {
    // The end points are held as transforms because rayTestSingle takes them that way.
    RayCollector* ray = nullptr;
    btTransform from, to;
    void Process(const btDbvtNode* leaf) override;
};

void PhysicsWorld::RayTestResting(RayCollector& ray) {
    if (!bullet->restTree.m_root || dormantCount == 0) return;
    const btVector3 span = ray.to - ray.from;
    const btVector3 direction = span.normalized();
    btVector3 inverse;
    // A zero component gets a huge inverse in place of a division by zero, so the bounds test
    // still works for rays along an axis. The signs then tell it which side of a box the ray meets
    // first on each axis.
    for (int i = 0; i < 3; ++i) inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    btTransform from;
    btTransform to;
    from.setIdentity();
    from.setOrigin(ray.from);
    to.setIdentity();
    to.setOrigin(ray.to);
    RestingRay policy;
    policy.ray = &ray;
    policy.from = from;
    policy.to = to;
    // The direction dotted with the span is the ray's length, the limit of the walk. The two zero
    // vectors leave the bounds unwidened, as a ray has no thickness. The limit does not shrink
    // with hits, so farther leaves are still visited and Add discards them.
    bullet->restTree.rayTestInternal(bullet->restTree.m_root, ray.from, ray.to, inverse, signs, direction.dot(span),
                                     btVector3(0, 0, 0), btVector3(0, 0, 0), bullet->rayStack, policy);
}

void PhysicsWorld::RestingRay::Process(const btDbvtNode* leaf) {
    auto& o = *static_cast<btCollisionObject*>(leaf->data);
    // An object can keep its leaf while it is in Bullet's world, where the first pass has already
    // tested it; DormantBit picks out those that are not. Accepts is called here because
    // rayTestSingle does not ask needsCollision.
    if (!(o.getUserIndex2() & DormantBit) || !ray->Accepts(o)) return;
    if (Exact(*o.getCollisionShape()))
        ray->TestExactly(o);
    else
        btCollisionWorld::rayTestSingle(from, to, &o, o.getCollisionShape(), o.getWorldTransform(), *ray);
}

} // namespace Engine
