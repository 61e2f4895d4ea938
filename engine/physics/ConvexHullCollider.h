#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

/// The convex hull of `Points` (local units, relative to `Center`), for solid tiles such as the
/// hexagon prism. Needs at least 4 points that are not all in one plane.
class ConvexHullCollider : public Collider {
public:
    const std::vector<glm::vec3>& Points() const;
    /// Colliders given equal points share one list (a field of tiles keeps a single copy).
    void SetPoints(std::vector<glm::vec3> value);

protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& shapes, const glm::vec3& scale) const override;

private:
    std::shared_ptr<const std::vector<glm::vec3>> points;
};

} // namespace Engine
