/*
 * Hands out the cache's shared plane shape, ignoring scale, which cannot change an infinite plane.
 */
#include "engine/physics/PlaneCollider.h"

#include "engine/physics/ShapeCache.h"

namespace Engine {

std::shared_ptr<btCollisionShape> PlaneCollider::MakeShape(ShapeCache& shapes, const glm::vec3& scale) const {
    (void)scale;
    return shapes.Plane();
}

} // namespace Engine
