#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A capsule around `Center`: a cylinder of `Radius` with half-ball caps, `Height` long from cap
/// to cap (caps included; never shorter than the two caps), along local axis `Direction`
/// (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    int Direction() const { return direction; }
    void SetDirection(int axis);

protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& shapes, const glm::vec3& scale) const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

} // namespace Engine
