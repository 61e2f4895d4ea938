#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// An axis-aligned box given by its corners.
struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};

    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Size() const { return Max - Min; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, Min)) && glm::all(glm::lessThanEqual(p, Max));
    }
    /// Grows the box to include `p`.
    void Encapsulate(const glm::vec3& p) {
        Min = glm::min(Min, p);
        Max = glm::max(Max, p);
    }
    /// The box around this box's eight corners moved by `matrix`.
    Bounds Transformed(const glm::mat4& matrix) const {
        const glm::vec3 center = glm::vec3(matrix * glm::vec4(Center(), 1.0f));
        const glm::vec3 e = Extents();
        const glm::mat3 abs(glm::abs(glm::vec3(matrix[0])), glm::abs(glm::vec3(matrix[1])), glm::abs(glm::vec3(matrix[2])));
        const glm::vec3 extents = abs * e;
        return {center - extents, center + extents};
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace Engine
