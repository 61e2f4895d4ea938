#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A box of `Size` (full edge lengths in local units) around `Center`, turned with its object.
class BoxCollider : public Collider {
public:
    glm::vec3 Size() const { return size; }
    void SetSize(const glm::vec3& value);

protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& shapes, const glm::vec3& scale) const override;

private:
    glm::vec3 size{1.0f};
};

} // namespace Engine
