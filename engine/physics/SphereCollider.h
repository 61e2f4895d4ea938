#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A ball of `Radius` (local units; the largest axis of the scale applies) around `Center`.
class SphereCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& shapes, const glm::vec3& scale) const override;

private:
    float radius = 0.5f;
};

} // namespace Engine
