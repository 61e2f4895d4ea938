#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/app/Time.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

Scene* currentScene = nullptr;

using ObjectList = std::vector<GameObject*, PoolAllocator<GameObject*>>;

/// The object and all its descendants, parents before children, siblings in order. The lists
/// live in small blocks, so walking a tree on every instantiation and destruction costs no heap.
ObjectList TreeOf(GameObject& root) {
    ObjectList order;
    ObjectList stack;
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        const auto& kids = o->GetTransform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
    return order;
}

/// Hooks never take the frame loop down: a failure is logged with the object it came from.
template <typename F>
void Guarded(const char* hook, const GameObject& object, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{} of \"{}\" failed: {}", hook, object.Name(), e.what());
    } catch (...) {
        Log::Error("{} of \"{}\" failed with an unknown error", hook, object.Name());
    }
}

} // namespace

Scene::Scene(std::string sceneName) : name(std::move(sceneName)) {}

Scene::~Scene() {
    Clear();
    if (currentScene == this) currentScene = nullptr;
    systems.clear();
}

Scene* Scene::Current() { return currentScene; }
void Scene::SetCurrent(Scene* scene) { currentScene = scene; }

GameObject& Scene::NewObject(std::string objectName, const std::string* sharedName) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(objectName)));
    object->sharedName = sharedName;
    object->sceneIndex = objects.size();
    object->constructed = building == 0;
    GameObject& ref = *object;
    objects.push_back(std::move(object));
    ++liveObjects;
    return ref;
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
    GameObject& object = NewObject(std::move(objectName));
    if (parent) object.transform->SetParent(parent, false);
    return object;
}

GameObject& Scene::BuildTree(const Template& recipe, Transform* parent) {
    ++building;
    // The root is named after the template; the name is kept once per scene, not per instance.
    auto known = templateNames.find(recipe.Name());
    if (known == templateNames.end()) known = templateNames.insert(recipe.Name()).first;
    GameObject& root = NewObject({}, &*known);
    try {
        recipe.Build(root);
    } catch (...) {
        --building;
        throw;
    }
    --building;
    if (parent) root.transform->SetParent(parent, false);
    return root;
}

GameObject& Scene::Instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    GameObject& root = BuildTree(recipe, parent);
    root.transform->SetPositionAndRotation(position, rotation);
    if (building == 0) AwakeTree(root);
    return root;
}

GameObject& Scene::Instantiate(const Template& recipe, Transform* parent) {
    // Keeps the template's own local pose under the parent.
    GameObject& root = BuildTree(recipe, parent);
    if (building == 0) AwakeTree(root);
    return root;
}

void Scene::AwakeTree(GameObject& root) {
    // Mark the whole tree built and settle its activation first, then run the hooks in tree order,
    // so that every Awake sees the complete tree.
    const ObjectList order = TreeOf(root);
    for (GameObject* o : order) {
        o->constructed = true;
        Transform* p = o->transform->Parent();
        o->activeInHierarchy = o->activeSelf && (!p || p->GetGameObject().activeInHierarchy);
    }
    for (GameObject* o : order) {
        if (!o->activeInHierarchy || o->destroyScheduled) continue;
        for (std::size_t i = 0; i < o->components.size(); ++i) ActivateComponent(*o->components[i]);
    }
}

void Scene::ActivateComponent(Component& c) {
    GameObject& o = *c.gameObject;
    if (!o.activeInHierarchy || c.destroyScheduled || !o.constructed) return;
    if (!c.awoken) {
        c.awoken = true;
        Guarded("Awake", o, [&] { c.Awake(); });
    }
    // Awake may have disabled it, deactivated the object or destroyed it.
    if (!c.enabled || c.live || !o.activeInHierarchy || c.destroyScheduled) return;
    c.live = true;
    Guarded("OnEnable", o, [&] { c.OnEnable(); });
    if (!c.live) return;
    if (!c.started)
        ScheduleStart(c);
    else
        List(c);
}

void Scene::DeactivateComponent(Component& c) {
    if (!c.live) return;
    c.live = false;
    c.StopAllRoutines();
    Guarded("OnDisable", *c.gameObject, [&] { c.OnDisable(); });
}

void Scene::ScheduleStart(Component& c) {
    if (c.pendingStart) return;
    c.pendingStart = true;
    pendingStart.push_back(&c);
}

void Scene::List(Component& c) {
    std::uint8_t missing = static_cast<std::uint8_t>(c.wantsHooks & ~c.listedHooks);
    if (missing & Component::FixedBit) fixedList.push_back(&c);
    if (missing & Component::UpdateBit) updateList.push_back(&c);
    if (missing & Component::LateBit) lateList.push_back(&c);
    c.listedHooks |= missing;
}

void Scene::RunPendingStarts() {
    // Starts scheduled by these Starts (objects made in a Start) wait for the next frame.
    ComponentList batch;
    batch.swap(pendingStart);
    for (Component* c : batch) {
        c->pendingStart = false;
        if (!c->live || c->started || c->destroyScheduled) continue;
        c->started = true;
        Guarded("Start", *c->gameObject, [&] { c->Start(); });
        if (c->live) List(*c);
    }
    if (pendingStart.empty()) {
        batch.clear();
        pendingStart.swap(batch); // keep the capacity for the next frame
    }
}

void Scene::RunHookList(std::vector<Component*>& list, std::uint8_t bit) {
    // Components that join during this pass (listed by an OnEnable in a hook) are appended and
    // wait for the next pass; those that left are dropped as the pass meets them.
    const std::size_t count = list.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->live || !(c->wantsHooks & bit)) {
            c->listedHooks &= static_cast<std::uint8_t>(~bit);
            continue;
        }
        list[kept++] = c;
        running = c;
        runningPass = bit;
        switch (bit) {
        case Component::FixedBit: Guarded("FixedUpdate", *c->gameObject, [&] { c->FixedUpdate(); }); break;
        case Component::UpdateBit: Guarded("Update", *c->gameObject, [&] { c->Update(); }); break;
        default: Guarded("LateUpdate", *c->gameObject, [&] { c->LateUpdate(); }); break;
        }
        running = nullptr;
        runningPass = 0;
        if (!(c->wantsHooks & bit)) {
            c->listedHooks &= static_cast<std::uint8_t>(~bit);
            --kept;
        }
    }
    if (kept != count) {
        std::move(list.begin() + static_cast<std::ptrdiff_t>(count), list.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(kept));
        list.resize(list.size() - (count - kept));
    }
}

bool Scene::RunsBefore(const Component& a, const Component& b, bool fixedStep) const {
    const std::vector<Component*>& list = fixedStep ? fixedList : updateList;
    const auto at = [&](const Component& c) { return std::find(list.begin(), list.end(), &c); };
    const auto first = at(a);
    const auto second = at(b);
    return first != list.end() && second != list.end() && first < second;
}

void Scene::RunFixedStep(float deltaSeconds) {
    RunHookList(fixedList, Component::FixedBit);
    FixedStepCallbacks.Raise(deltaSeconds);
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i].second->FixedStep(deltaSeconds);
}

void Scene::RunUpdate() { RunHookList(updateList, Component::UpdateBit); }
void Scene::RunLateUpdate() { RunHookList(lateList, Component::LateBit); }

void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (&object.GetScene() != this) {
        object.GetScene().Destroy(object, delaySeconds);
        return;
    }
    if (delaySeconds > 0.0f) {
        delayedDestroys.push_back({object.Handle(), Time::GameTime() + delaySeconds});
        return;
    }
    if (object.destroyScheduled) return;
    object.destroyScheduled = true;
    destroyQueue.push_back(object.Handle());
}

void Scene::Destroy(Component& component, float delaySeconds) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("The transform of \"{}\" cannot be destroyed; destroy the object", component.gameObject->Name());
        return;
    }
    if (delaySeconds > 0.0f) {
        delayedDestroys.push_back({component.Handle(), Time::GameTime() + delaySeconds});
        return;
    }
    if (component.destroyScheduled) return;
    destroyQueue.push_back(component.Handle());
}

void Scene::RunDestructions(double gameTime) {
    if (!delayedDestroys.empty()) {
        // Due ones in the order they were asked for; the rest keep waiting.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < delayedDestroys.size(); ++i) {
            if (delayedDestroys[i].dueTime <= gameTime + 1e-9)
                destroyQueue.push_back(delayedDestroys[i].target);
            else
                delayedDestroys[kept++] = delayedDestroys[i];
        }
        delayedDestroys.resize(kept);
    }
    // OnDestroy may destroy more objects: they join the queue and go in this same pass.
    for (std::size_t i = 0; i < destroyQueue.size(); ++i) {
        Object* target = Object::Resolve(destroyQueue[i]);
        if (!target) continue;
        if (auto* go = dynamic_cast<GameObject*>(target))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(target))
            DestroyComponentNow(*c);
    }
    destroyQueue.clear();
    if (deadSlots > 64 && deadSlots * 4 > objects.size()) CompactObjects();
}

void Scene::DestroyNow(GameObject& object) {
    const ObjectList tree = TreeOf(object);
    for (GameObject* o : tree) {
        o->destroyScheduled = true;
        for (auto& c : o->components) DeactivateComponent(*c);
    }
    for (GameObject* o : tree) {
        for (auto& c : o->components) {
            c->destroyScheduled = true;
            if (c->awoken && c.get() != o->transform) Guarded("OnDestroy", *o, [&] { c->OnDestroy(); });
        }
        o->FireDestroySignal();
    }
    for (GameObject* o : tree)
        for (auto& c : o->components) Forget(*c);
    object.transform->DetachFromParent();
    // Free children before parents so that no transform ever points at a freed one.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        std::size_t index = o->sceneIndex;
        objects[index].reset();
        ++deadSlots;
        --liveObjects;
    }
}

void Scene::DestroyComponentNow(Component& c) {
    GameObject& o = *c.gameObject;
    if (c.destroyScheduled) return;
    DeactivateComponent(c);
    c.destroyScheduled = true;
    if (c.awoken) Guarded("OnDestroy", o, [&] { c.OnDestroy(); });
    Forget(c);
    auto it = std::find_if(o.components.begin(), o.components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != o.components.end()) o.components.erase(it);
}

void Scene::Forget(Component& c) {
    if (c.pendingStart) std::erase(pendingStart, &c);
    if (c.listedHooks & Component::FixedBit) std::erase(fixedList, &c);
    if (c.listedHooks & Component::UpdateBit) std::erase(updateList, &c);
    if (c.listedHooks & Component::LateBit) std::erase(lateList, &c);
    c.pendingStart = false;
    c.listedHooks = 0;
}

void Scene::CompactObjects() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]) {
            objects[i]->sceneIndex = out;
            objects[out++] = std::move(objects[i]);
        }
    }
    objects.resize(out);
    deadSlots = 0;
}

GameObject* Scene::Find(std::string_view objectName) const {
    for (auto& o : objects)
        if (o && !o->destroyScheduled && o->activeInHierarchy && o->Name() == objectName) return o.get();
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view objectName) const {
    for (auto& o : objects)
        if (o && !o->destroyScheduled && o->Name() == objectName) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects)
        if (o && !o->transform->Parent()) roots.push_back(o.get());
    return roots;
}

void Scene::RunPreRender() {
    // A system made during this loop (by another's PreRender) waits for the next frame.
    const std::size_t count = systems.size();
    for (std::size_t i = 0; i < count; ++i) systems[i].second->PreRender();
}

void Scene::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (!o || o->destroyScheduled) continue;
        for (std::size_t k = 0; k < o->components.size(); ++k) {
            Component& c = *o->components[k];
            if (c.live) Guarded("OnApplicationPause", *o, [&] { c.OnApplicationPause(paused); });
        }
    }
}

void Scene::Clear() {
    delayedDestroys.clear();
    // Everything goes: mark it all first, so that nothing being torn down is told about the rest
    // (a trigger exit, say). OnDestroy handlers may make new objects; those go in the next round.
    for (int round = 0; round < 8 && liveObjects > 0; ++round) {
        for (auto& o : objects)
            if (o) o->destroyScheduled = true;
        for (GameObject* root : RootObjects()) destroyQueue.push_back(root->Handle());
        RunDestructions(0.0);
    }
    objects.clear();
    deadSlots = 0;
}

} // namespace Engine
