#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

class btCollisionShape;

namespace Engine {

/// Collision shapes shared by every collider of a world with the same kind and dimensions, so a
/// field of ten thousand identical tiles holds one hull, built once. Shapes live as long as a
/// collider uses them, and the last few made stay a while longer: a rocket's sphere, made for every
/// rocket fired, is not built again for the next. Dimensions are in world units (already scaled).
class ShapeCache {
public:
    ShapeCache();
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    std::shared_ptr<btCollisionShape> Box(const glm::vec3& halfExtents);
    std::shared_ptr<btCollisionShape> Sphere(float radius);
    /// `height` is the whole length, caps included; `axis` 0, 1 or 2 is x, y or z.
    std::shared_ptr<btCollisionShape> Capsule(float radius, float height, int axis);
    /// The hull of the points, with a 1 cm collision margin around it.
    std::shared_ptr<btCollisionShape> ConvexHull(const std::vector<glm::vec3>& points);
    /// The plane y = 0 of its object, solid below.
    std::shared_ptr<btCollisionShape> Plane();

    /// Shapes alive in the cache (for tests).
    std::size_t Count() const;

private:
    using Key = std::vector<std::uint32_t>;
    enum class Kind : std::uint32_t { Box = 1, Sphere, Capsule, Hull, Plane };
    Key& Begin(Kind kind);
    template <typename Make>
    std::shared_ptr<btCollisionShape> Find(const Key& key, Make&& make);

    std::map<Key, std::weak_ptr<btCollisionShape>> shapes;
    /// The shapes handed out last, kept alive so that one made and dropped again and again (by
    /// objects made and destroyed in play) is reused.
    std::array<std::shared_ptr<btCollisionShape>, 16> recent;
    std::size_t nextRecent = 0;
    Key scratchKey;
};

} // namespace Engine
