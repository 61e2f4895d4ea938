#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/Transform.h"

namespace Engine {

class CancellationToken;

/// A named thing in a scene: a layer, an active flag, a transform, components and children.
/// Made only by its scene (`Scene::CreateObject`, `Scene::Instantiate`) and owned by it.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return sharedName ? *sharedName : name; }
    void SetName(std::string value) {
        name = std::move(value);
        sharedName = nullptr;
    }
    int Layer() const { return layer; }
    /// Out-of-range layers are logged and ignored.
    void SetLayer(int value);
    /// Sets the layer of this object and every descendant.
    void SetLayerRecursively(int value);

    bool ActiveSelf() const { return activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activation propagates to the children: components of objects that leave the active
    /// hierarchy get OnDisable (and their routines stop); those that enter it get OnEnable.
    void SetActive(bool value);

    Transform& GetTransform() { return *transform; }
    const Transform& GetTransform() const { return *transform; }
    Scene& GetScene() const { return *scene; }
    /// Destroy was called and has not taken effect yet (the object still exists until then).
    bool IsDestroyScheduled() const { return destroyScheduled; }

    /// Adds a component. Awake (and OnEnable, when active) run before this returns, unless the
    /// object is being built by a template, in which case they run once the whole tree is built.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyScheduled) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyScheduled) found.push_back(t);
        return found;
    }
    /// Depth-first: this object first, then its children in order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform->Children())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform->Parent() ? &o->transform->Parent()->GetGameObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
    const ComponentList& Components() const { return components; }

    /// A token that is cancelled when this object's destruction takes effect.
    CancellationToken DestroyCancellationToken();

private:
    friend class Scene;
    friend class Component;
    friend class Transform;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void FireDestroySignal();

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyScheduled) found.push_back(t);
        for (Transform* child : transform->Children())
            child->GetGameObject().CollectInChildren<T>(found, includeInactive);
    }

    Scene* scene;
    std::string name;
    /// The scene's copy of a template's name, which an instance reads until it is renamed: long
    /// names are not copied for every instance.
    const std::string* sharedName = nullptr;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyScheduled = false;
    /// False while a template is still building this object: hooks wait until the tree is whole.
    bool constructed = true;
    /// Index in the scene's object list (kept up to date by the scene).
    std::size_t sceneIndex = 0;
    Transform* transform = nullptr;
    ComponentList components;
    struct DestroySignal;
    std::shared_ptr<DestroySignal> destroySignal;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

} // namespace Engine
