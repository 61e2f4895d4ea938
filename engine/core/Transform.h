#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/SmallBlocks.h"

namespace Engine {

class Transform;

/// Told whenever a transform's world pose may have changed (its own local values or an
/// ancestor's). The physics layer uses it to move kinematic bodies only when they moved.
class TransformListener {
public:
    virtual void OnTransformChanged(Transform& transform) = 0;

protected:
    ~TransformListener() = default;
};

enum class Space { World, Self };

/// Position, rotation and scale of a game object, relative to its parent. World values are
/// derived on demand. Left-handed: +x right, +y up, +z forward; angles in degrees.
class Transform final : public Component {
public:
    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& value);
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& value);
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& value);
    /// Local rotation as Euler angles in degrees (z, then x, then y), each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns so that Forward() points along `direction` (up stays towards +y).
    void SetForward(const glm::vec3& direction);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    /// Rotates by Euler angles in degrees, about the local axes (Self) or the world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
    /// Turns so that Forward() points at `target`, keeping up towards `worldUp`.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    Transform* Parent() const { return parent; }
    /// Moves this object under `newParent` (nullptr: to the root). With `worldPositionStays` the
    /// world pose is kept, otherwise the local values are. Activation follows the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;
    const ChildList& Children() const { return children; }
    /// The direct child with this name, or a path "a/b/c" of names; nullptr when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    /// Set whenever the pose changes (here or in an ancestor); whoever reads it clears it.
    bool HasChanged() const { return hasChanged; }
    void SetHasChanged(bool value) { hasChanged = value; }

    void AddListener(TransformListener* listener);
    void RemoveListener(TransformListener* listener);

private:
    friend class GameObject;
    friend class Scene;
    void Changed();
    void DetachFromParent();

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Transform* parent = nullptr;
    ChildList children;
    std::vector<TransformListener*, PoolAllocator<TransformListener*>> listeners;
    bool hasChanged = true;
};

} // namespace Engine
