#include "engine/physics/ShapeCache.h"

#include <algorithm>
#include <bit>
#include <cmath>


#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"

namespace Engine {
namespace {

using PhysicsDetail::ToBt;

/// Bullet's usual margin; small boxes get a proportionally smaller one so that it never eats the
/// box (a box's margin is taken from inside it).
constexpr float DefaultMargin = 0.04f;

float MarginFor(float smallestHalfExtent) { return std::min(DefaultMargin, 0.2f * smallestHalfExtent); }

constexpr float HullMargin = 0.01f;

void Put(std::vector<std::uint32_t>& key, float value) { key.push_back(std::bit_cast<std::uint32_t>(value)); }

std::unique_ptr<btCollisionShape> MakeHull(const std::vector<glm::vec3>& points) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : points) hull->addPoint(ToBt(p), false);
    // A hull's margin lies outside its points: keep it thin, so that rays and triggers meet the
    // surface within a centimetre of where the tile is drawn.
    hull->setMargin(HullMargin);
    hull->recalcLocalAabb();
    // Face-on contacts from clipping the two polyhedra: a resting box keeps four steady points
    // even when the tile under it is moved by hand, where one new point per step would let it
    // sink into the tile.
    hull->initializePolyhedralFeatures();
    return hull;
}

} // namespace

ShapeCache::ShapeCache() = default;
ShapeCache::~ShapeCache() = default;

ShapeCache::Key& ShapeCache::Begin(Kind kind) {
    // One key reused for every look-up: a shape already made is found without allocating.
    scratchKey.clear();
    scratchKey.push_back(static_cast<std::uint32_t>(kind));
    return scratchKey;
}

template <typename Make>
std::shared_ptr<btCollisionShape> ShapeCache::Find(const Key& key, Make&& make) {
    auto it = shapes.find(key);
    if (it != shapes.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    std::shared_ptr<btCollisionShape> made(make().release());
    shapes[key] = made;
    recent[nextRecent] = made;
    nextRecent = (nextRecent + 1) % recent.size();
    // Forget entries whose shapes died, now and then, so the map does not grow without end.
    if (shapes.size() > 64 && shapes.size() % 64 == 0)
        std::erase_if(shapes, [](const auto& entry) { return entry.second.expired(); });
    return made;
}

std::shared_ptr<btCollisionShape> ShapeCache::Box(const glm::vec3& halfExtents) {
    glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
    Key& key = Begin(Kind::Box);
    Put(key, h.x);
    Put(key, h.y);
    Put(key, h.z);
    return Find(key, [&] {
        auto box = std::make_unique<btBoxShape>(ToBt(h));
        box->setMargin(MarginFor(std::min({h.x, h.y, h.z})));
        // Boxes against hulls take the polyhedral contact path too (see MakeHull).
        box->initializePolyhedralFeatures();
        return box;
    });
}

std::shared_ptr<btCollisionShape> ShapeCache::Sphere(float radius) {
    float r = std::max(std::abs(radius), 1e-4f);
    Key& key = Begin(Kind::Sphere);
    Put(key, r);
    return Find(key, [&] { return std::make_unique<btSphereShape>(r); });
}

std::shared_ptr<btCollisionShape> ShapeCache::Capsule(float radius, float height, int axis) {
    float r = std::max(std::abs(radius), 1e-4f);
    float cylinder = std::max(0.0f, std::abs(height) - 2.0f * r);
    int a = std::clamp(axis, 0, 2);
    Key& key = Begin(Kind::Capsule);
    key.push_back(static_cast<std::uint32_t>(a));
    Put(key, r);
    Put(key, cylinder);
    return Find(key, [&]() -> std::unique_ptr<btCollisionShape> {
        if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    });
}

std::shared_ptr<btCollisionShape> ShapeCache::ConvexHull(const std::vector<glm::vec3>& points) {
    if (points.size() < 4) {
        Log::Error("A convex hull collider needs at least 4 points, it has {}", points.size());
        return Box(glm::vec3(0.05f));
    }
    Key& key = Begin(Kind::Hull);
    for (const glm::vec3& p : points) {
        Put(key, p.x);
        Put(key, p.y);
        Put(key, p.z);
    }
    return Find(key, [&] { return MakeHull(points); });
}

std::shared_ptr<btCollisionShape> ShapeCache::Plane() {
    Key& key = Begin(Kind::Plane);
    return Find(key, [] { return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f); });
}

std::size_t ShapeCache::Count() const {
    return static_cast<std::size_t>(
        std::count_if(shapes.begin(), shapes.end(), [](const auto& entry) { return !entry.second.expired(); }));
}

} // namespace Engine
