/*
 * Places objects in a tree by storing position, rotation and scale relative to the parent and
 * working out world values on request, by recursion up the parent chain. World setters go the
 * other way: they convert the value into the parent's space and store the result. Since no world
 * value is cached here, a moved parent needs no update of its children's data, but every setter
 * ends in Changed, which tells the listeners of the whole subtree.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

namespace Engine {

void Transform::SetLocalPosition(const glm::vec3& value) {
    localPosition = value;
    Changed();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    // Kept at unit length, so that repeated products of rotations don't drift and rotating a
    // vector doesn't scale it.
    localRotation = glm::normalize(value);
    Changed();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    localScale = value;
    Changed();
}

glm::vec3 Transform::LocalEulerAngles() const { return Rotation::EulerAngles(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Rotation::Euler(degrees)); }

glm::vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Changed();
}

glm::quat Transform::Rotation() const {
    return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    glm::quat w = glm::normalize(world);
    // World rotation is parent * local, so the local one is the parent's inverse times the world
    // one, in that order.
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * w) : w;
    Changed();
}

// Sets both before the single Changed, so listeners are told once and don't see the new position
// with the old rotation.
void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
    glm::quat w = glm::normalize(rotation);
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * w) : w;
    Changed();
}

glm::vec3 Transform::EulerAngles() const { return Rotation::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Rotation::Euler(degrees)); }

// Multiplies axis by axis and ignores rotation, so below a rotated parent with uneven scale it
// only approximates what LocalToWorldMatrix does.
glm::vec3 Transform::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& direction) { SetRotation(Rotation::LookRotation(direction)); }

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, the same order as in
    // TransformPoint.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // With scale 2, no rotation and position x = 1, a local x of 3 becomes 3 * 2 + 1 = 7.
    glm::vec3 p = localRotation * (localScale * local) + localPosition;
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost ancestor first: with scale 2 and position x = 1, a
// world x of 7 gives (7 - 1) / 2 = 3.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 p = parent ? parent->InverseTransformPoint(world) : world;
    glm::vec3 unrotated = glm::inverse(localRotation) * (p - localPosition);
    // An axis scaled to zero has no inverse; 0 is returned for it instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y), safeDiv(unrotated.z, localScale.z)};
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    glm::quat delta = Rotation::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, multiplying the world rotation
    // on the left turns about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    glm::quat delta = Rotation::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    // A Self offset is rotated but not scaled, so its length is in world units.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - Position();
    // Compares the squared length: a target nearer than about 1e-6 units gives no usable
    // direction, and the rotation stays as it was.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Rotation::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Starts at the new parent itself, so parenting an object to itself is refused too. A cycle
    // would make the recursive world getters and Changed run forever.
    for (Transform* p = newParent; p; p = p->parent) {
        if (p == this) {
            Log::Error("Cannot make \"{}\" a child of its own descendant", GetGameObject().Name());
            return;
        }
    }
    // Read before detaching, because these getters go through the old parent chain.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    // Otherwise the local values stay, and the object takes the same pose relative to its new
    // parent.
    if (worldPositionStays) {
        localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRotation) : worldRotation;
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 the
        // world value 6 is kept, unlike the 0 in InverseTransformPoint.
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
    }
    Changed();
    // A root has no ancestor that could switch it off, hence true.
    GetGameObject().RefreshActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

// Keeps the order of the remaining siblings and the local values, and notifies nobody; SetParent
// calls Changed once the new parent is in place.
void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

// Walks down one name per level: "Arm/Hand" looks for a child "Arm", then for "Hand" below it. An
// empty path gives this transform. The first child with a matching name is taken, with no return
// to a later sibling of the same name if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children) {
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        // Needed at the last part: npos + 1 wraps to 0, so remove_prefix would leave the path as
        // it is and the loop would go on.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent)
        if (p == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

void Transform::AddListener(TransformListener* listener) {
    // Adding a listener twice has no effect, so it is called once per change.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void Transform::RemoveListener(TransformListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// Reaches this transform's listeners first, then each child's subtree, since a child's world pose
// depends on its ancestors.
void Transform::Changed() {
    hasChanged = true;
    // Goes by index and rereads the size, so a listener added during a callback is reached as well
    // and the growing list breaks no iterator.
    for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->OnTransformChanged(*this);
    for (Transform* child : children) child->Changed();
}

} // namespace Engine
