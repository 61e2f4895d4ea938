/*
 * Turns radius, height and axis into a capsule taken from the shared shape cache. A setter that
 * really changes a value calls ShapeChanged, which replaces the collider in its world or, outside
 * one, drops the kept shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeCache.h"

namespace Engine {

void CapsuleCollider::SetRadius(float value) {
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (height == value) return;
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("Capsule direction {} of \"{}\" must be 0, 1 or 2", axis, GetGameObject().Name());
        return;
    }
    if (direction == axis) return;
    direction = axis;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> CapsuleCollider::MakeShape(ShapeCache& shapes, const glm::vec3& scale) const {
    const float along = scale[direction];
    // The cross-section stays round, so the larger cross scale wins: direction 1 with scale (2, 3,
    // 4) gives 3 along and max(4, 2) = 4 across.
    const float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    return shapes.Capsule(std::abs(radius) * across, std::abs(height) * along, direction);
}

} // namespace Engine
