/*
 * Holds a box's size, reports real changes through ShapeChanged, and builds the shape from half
 * the scaled size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ShapeCache.h"

namespace Engine {

void BoxCollider::SetSize(const glm::vec3& value) {
    if (size == value) return;
    size = value;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> BoxCollider::MakeShape(ShapeCache& shapes, const glm::vec3& scale) const {
    // Size (2, -4, 6) at scale 1 gives (1, 2, 3).
    return shapes.Box(glm::abs(size) * scale * 0.5f);
}

} // namespace Engine
