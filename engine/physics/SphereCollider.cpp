/*
 * Turns a local radius and a scale into a sphere shared through ShapeCache.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeCache.h"

namespace Engine {

void SphereCollider::SetRadius(float value) {
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> SphereCollider::MakeShape(ShapeCache& shapes, const glm::vec3& scale) const {
    // Radius 0.5 under scale (1, 3, 2) asks for 1.5.
    return shapes.Sphere(std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
}

} // namespace Engine
