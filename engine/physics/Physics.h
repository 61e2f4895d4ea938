#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace Engine {

class PhysicsWorld;

/// Whether a ray query sees triggers.
enum class QueryTriggerInteraction {
    /// As `Physics::QueriesHitTriggers` says (off unless the game turns it on).
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2,
};

/// Process-wide physics settings (the layer collision matrix, whether queries see triggers) and
/// shortcuts to the physics world of the current scene. Main thread only.
class Physics {
public:
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Makes colliders on layers a and b pass through each other and never report each other
    /// (or meet again, with ignore = false). All layers meet by default. Out-of-range layers are
    /// logged and ignored. Takes effect from the next physics step for pairs already touching.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Every layer meets every other again (for tests).
    static void ResetLayerCollisions();
    /// Layers meet (in range and not ignored).
    static bool LayersCollide(int layerA, int layerB) {
        return layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32 && (collisionMasks[layerA] >> layerB & 1u);
    }
    /// Grows whenever the matrix changes, so worlds know to refilter their pairs.
    static std::uint64_t MatrixVersion() { return matrixVersion; }

    static bool QueriesHitTriggers() { return queriesHitTriggers; }
    static void SetQueriesHitTriggers(bool value) { queriesHitTriggers = value; }

    /// The current scene's world (made on first use), or nullptr when no scene is current.
    static PhysicsWorld* CurrentWorld();
    /// The current world's gravity in m/s²; (0, -9.81, 0) unless a scene sets another.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& metresPerSecondSquared);

    /// PhysicsWorld::Raycast and RaycastAll in the current scene (no hits without one).
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

private:
    static inline std::uint32_t collisionMasks[32] = {
        AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers,
        AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers,
        AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers,
        AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers, AllLayers};
    static inline std::uint64_t matrixVersion = 0;
    static inline bool queriesHitTriggers = false;
};

} // namespace Engine
