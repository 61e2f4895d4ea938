#include "engine/physics/ConvexHullCollider.h"

#include "engine/physics/ShapeCache.h"

namespace Engine {

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> value) {
    points = std::move(value);
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> ConvexHullCollider::MakeShape(ShapeCache& shapes, const glm::vec3& scale) const {
    std::vector<glm::vec3> scaled;
    scaled.reserve(points.size());
    for (const glm::vec3& p : points) scaled.push_back(p * scale);
    return shapes.ConvexHull(scaled);
}

} // namespace Engine
