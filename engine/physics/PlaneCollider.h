#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// An infinite plane through `Center`, facing along its object's up axis and solid below it: the
/// ground far under the field. It is always static (it never joins a body), but moving its object
/// moves it.
class PlaneCollider : public Collider {
protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& shapes, const glm::vec3& scale) const override;
    bool CanMove() const override { return false; }
};

} // namespace Engine
