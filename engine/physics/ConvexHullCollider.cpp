#include "engine/physics/ConvexHullCollider.h"

#include <algorithm>
#include <mutex>

#include "engine/physics/ShapeCache.h"

namespace Engine {
namespace {

/// The point lists in use, so that colliders with equal points hold one list between them.
/// Few distinct hulls exist at once, so a plain list is searched.
struct SharedPoints {
    std::mutex mutex;
    std::vector<std::weak_ptr<const std::vector<glm::vec3>>> lists;
};

SharedPoints& TheSharedPoints() {
    static SharedPoints* shared = new SharedPoints;
    return *shared;
}

std::shared_ptr<const std::vector<glm::vec3>> Share(std::vector<glm::vec3> value) {
    SharedPoints& shared = TheSharedPoints();
    std::lock_guard lock(shared.mutex);
    std::erase_if(shared.lists, [](const auto& list) { return list.expired(); });
    for (const auto& list : shared.lists) {
        std::shared_ptr<const std::vector<glm::vec3>> kept = list.lock();
        if (kept && *kept == value) return kept;
    }
    auto made = std::make_shared<const std::vector<glm::vec3>>(std::move(value));
    shared.lists.push_back(made);
    return made;
}

} // namespace

const std::vector<glm::vec3>& ConvexHullCollider::Points() const {
    static const std::vector<glm::vec3> none;
    return points ? *points : none;
}

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> value) {
    points = Share(std::move(value));
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> ConvexHullCollider::MakeShape(ShapeCache& shapes, const glm::vec3& scale) const {
    const std::vector<glm::vec3>& local = Points();
    std::vector<glm::vec3> scaled;
    scaled.reserve(local.size());
    for (const glm::vec3& p : local) scaled.push_back(p * scale);
    return shapes.ConvexHull(scaled);
}

} // namespace Engine
