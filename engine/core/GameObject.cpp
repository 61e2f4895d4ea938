/*
 * Creates a scene object around its transform and keeps its cached active state in step with its
 * ancestors. A changed flag is combined with the parent's cached state and pushed down the
 * children, and the scene switches components on or off wherever the result flips. Attaching a
 * component goes through the same scene call.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Cancellation.h"

namespace Engine {

struct GameObject::DestroySignal {
    CancellationTokenSource source;
};

GameObject::GameObject(Scene& owner, std::string objectName) : scene(&owner), name(std::move(objectName)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject = this;
    // With awoken already set, the scene skips Awake for the transform, and the zero hook mask
    // keeps it out of the update lists.
    t->wantsHooks = 0;
    t->awoken = true;
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform, added first, goes last.
    while (!components.empty()) components.pop_back();
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Error("Layer {} of \"{}\" is out of range 0..31", value, Name());
        return;
    }
    layer = value;
}

void GameObject::SetLayerRecursively(int value) {
    SetLayer(value);
    for (Transform* child : transform->Children()) child->GetGameObject().SetLayerRecursively(value);
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    Transform* parent = transform->Parent();
    RefreshActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf;
    // An unchanged result ends the walk. Enabling a child under an inactive parent gives false &&
    // true = false, so nothing below it is visited.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    // While a template builds the tree, only the flags change; the hooks run once it is built.
    bool hooks = constructed && !destroyScheduled;
    if (hooks) {
        // Hooks may add components, so the size is read again on each turn and items are reached
        // by index.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component& c = *components[i];
            if (now)
                scene->ActivateComponent(c);
            else
                scene->DeactivateComponent(c);
        }
    }
    // This is a copy of the list, because hooks may reparent children during the walk.
    auto children = transform->Children();
    for (Transform* child : children) child->GetGameObject().RefreshActiveInHierarchy(now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject = this;
    components.push_back(std::move(component));
    if (constructed && activeInHierarchy && !destroyScheduled) scene->ActivateComponent(c);
}

void GameObject::FireDestroySignal() {
    if (destroySignal) destroySignal->source.Cancel();
}

CancellationToken GameObject::DestroyCancellationToken() {
    // The signal is made on the first request, so FireDestroySignal has nothing to cancel if no
    // token was asked for.
    if (!destroySignal) destroySignal = std::allocate_shared<DestroySignal>(PoolAllocator<DestroySignal>());
    return destroySignal->source.Token();
}

} // namespace Engine
