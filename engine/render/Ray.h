#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// A half-line from `Origin` along `Direction` (unit length where its maker says so).
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace Engine
