/*
 * Keeps one process-wide matrix of which layers collide, and forwards gravity and ray calls to the
 * current scene's world. An edit that really alters the matrix raises matrixVersion; a
 * PhysicsWorld compares that with its own copy in FixedStep and refilters its pairs when they
 * differ. The world is looked up afresh on each call, so no scene is held here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("IgnoreLayerCollision: layers {} and {} must be in 0..31", layerA, layerB);
        return;
    }
    // Both rows are written to keep the matrix symmetric, since LayersCollide reads only layerA's
    // row. For layers 3 and 5, a is 0x08 and b is 0x20: ignoring clears bit 5 in row 3 and bit 3
    // in row 5.
    std::uint32_t a = 1u << layerA, b = 1u << layerB;
    std::uint32_t oldA = collisionMasks[layerA], oldB = collisionMasks[layerB];
    if (ignore) {
        collisionMasks[layerA] &= ~b;
        collisionMasks[layerB] &= ~a;
    } else {
        collisionMasks[layerA] |= b;
        collisionMasks[layerB] |= a;
    }
    // Repeating a setting leaves the version alone, which spares worlds a needless refilter.
    if (collisionMasks[layerA] != oldA || collisionMasks[layerB] != oldB) ++matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // LayersCollide is false for bad layers too, so without this check the negation would report
    // them as ignored.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return !LayersCollide(layerA, layerB);
}

void Physics::ResetLayerCollisions() {
    bool changed = false;
    for (auto& mask : collisionMasks) {
        // Must compare before the mask is overwritten.
        changed = changed || mask != AllLayers;
        mask = AllLayers;
    }
    if (changed) ++matrixVersion;
}

PhysicsWorld* Physics::CurrentWorld() {
    Scene* scene = Scene::Current();
    return scene ? &scene->System<PhysicsWorld>() : nullptr;
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* world = CurrentWorld();
    return world ? world->Gravity() : PhysicsWorld::DefaultGravity;
}

void Physics::SetGravity(const glm::vec3& metresPerSecondSquared) {
    // With no current scene the value is dropped, not kept for the next one.
    if (PhysicsWorld* world = CurrentWorld()) world->SetGravity(metresPerSecondSquared);
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    if (!world) return std::nullopt;
    return world->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    if (!world) return {};
    return world->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

} // namespace Engine
