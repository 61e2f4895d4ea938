#pragma once

// Conversions between the engine's GLM types and Bullet's, for the physics module's own sources.
// Both libraries use the same quaternion convention, so no axis is flipped: the engine's
// left-handed world is simply what the numbers mean.

#include <cstdint>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace Engine::PhysicsDetail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

/// A collision object's user pointer carries the handle of the component it stands for (never a
/// raw pointer to it), so a report about a destroyed object resolves to nothing.
inline void* PackHandle(ObjectHandle handle) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle.Packed()));
}
inline ObjectHandle UnpackHandle(const void* pointer) {
    return ObjectHandle::FromPacked(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

/// Bits of a collision object's user index 2: what the object stands for.
enum ObjectBits : int {
    /// The object is a Rigidbody's body (its user pointer is the Rigidbody); otherwise a Collider.
    BodyBit = 1,
    TriggerBit = 2,
    /// The collider or trigger belongs to a rigid body (kinematic or dynamic).
    HasBodyBit = 4,
    /// Ray queries skip it.
    ExcludedBit = 8,
    /// Dynamic rigid body.
    DynamicBit = 16,
    /// Resting out of Bullet's world: kept only in the physics world's tree of resting objects.
    DormantBit = 32,
    /// At rest: its leaf in the tree of resting objects has its current bounds and counts. A
    /// resting object that starts to move keeps its leaf (without this bit), so that coming back
    /// to rest updates the leaf in place instead of growing and rebuilding the tree.
    RestingBit = 64,
};

} // namespace Engine::PhysicsDetail
