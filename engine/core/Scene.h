#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/Template.h"

namespace Engine {

class Scene;

/// A per-scene service that takes part in the physics step (the physics world is one). Made on
/// first request by `Scene::System<T>()`, destroyed with the scene, after its objects.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Runs in each fixed step after the components' FixedUpdate, with the step length in seconds.
    virtual void FixedStep(float deltaSeconds) { (void)deltaSeconds; }
    /// Runs once per frame after LateUpdate and the frame's destructions, just before the frame is
    /// drawn (the user interface lays itself out and fills its draw lists here).
    virtual void PreRender() {}
};

/// Owns every object of one loaded scene and runs their hooks in the frame loop's order.
class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }

    /// A new empty object (named `name`) at the origin, under `parent` when given.
    GameObject& CreateObject(std::string objectName, Transform* parent = nullptr);

    /// Builds the template's tree at a world pose (under `parent` when given; the pose is then
    /// still in world space). Awake and, for active objects, OnEnable run before it returns.
    GameObject& Instantiate(const Template& recipe, const glm::vec3& position = glm::vec3(0.0f),
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    GameObject& Instantiate(const Template& recipe, Transform* parent);

    /// Destroys an object (and its children) at the end of the current frame, or once `delaySeconds`
    /// of game time have passed. Until then it exists and Refs to it test true.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f);

    /// The first active object with this name, in creation order; nullptr when none.
    GameObject* Find(std::string_view objectName) const;
    GameObject* FindIncludingInactive(std::string_view objectName) const;
    /// Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return liveObjects; }

    /// The scene's instance of a system, made on first request.
    template <typename T>
    T& System() {
        for (auto& [type, sys] : systems)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*sys);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        systems.emplace_back(std::type_index(typeid(T)), std::move(made));
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        for (auto& [type, sys] : systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
        return nullptr;
    }

    /// Called every fixed step after the components' FixedUpdate and before the systems' step.
    Event<float> FixedStepCallbacks;

    // ---- Driven by the frame loop (engine/app), in this order within a frame. ----
    void RunPendingStarts();
    void RunFixedStep(float deltaSeconds);
    void RunUpdate();
    void RunLateUpdate();
    /// Performs due destructions (delayed ones whose time has come, and every pending one).
    void RunDestructions(double gameTime);
    /// The systems' PreRender, in the order they were made.
    void RunPreRender();
    void SendApplicationPause(bool paused);
    /// Destroys every object now (OnDisable, OnDestroy), as when the scene is unloaded.
    void Clear();

    /// The component whose FixedUpdate, Update or LateUpdate is running now; nullptr between
    /// hooks (a replay recorder asks which of two callers came first).
    Component* RunningComponent() const { return running; }
    /// A component's Update is running now (not its FixedUpdate or LateUpdate, nor anything
    /// between the passes: routines, destructions, events).
    bool InUpdatePass() const { return running != nullptr && runningPass == Component::UpdateBit; }
    /// Whether `a` runs before `b` in the FixedUpdate pass (`fixedStep`) or the Update pass;
    /// false when either is not in that pass.
    bool RunsBefore(const Component& a, const Component& b, bool fixedStep) const;

    /// The scene the frame loop is currently running, or nullptr.
    static Scene* Current();
    static void SetCurrent(Scene* scene);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject& NewObject(std::string objectName, const std::string* sharedName = nullptr);
    /// Builds a template's tree (hooks held back) and hangs it under `parent`.
    GameObject& BuildTree(const Template& recipe, Transform* parent);
    void AwakeTree(GameObject& root);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void ScheduleStart(Component& c);
    void List(Component& c);
    void RunHookList(std::vector<Component*>& list, std::uint8_t bit);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Forget(Component& component);
    void CompactObjects();

    std::string name;
    /// Names of the templates instantiated here, shared by their instances (node-based, so the
    /// strings never move). Declared before the objects, so it outlives them.
    std::unordered_set<std::string> templateNames;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::size_t liveObjects = 0;
    std::size_t deadSlots = 0;
    using ComponentList = std::vector<Component*, PoolAllocator<Component*>>;
    ComponentList pendingStart;
    std::vector<Component*> fixedList, updateList, lateList;
    Component* running = nullptr;
    /// The hook bit of the pass `running` is in.
    std::uint8_t runningPass = 0;
    struct PendingDestroy {
        ObjectHandle target;
        double dueTime;
    };
    std::vector<PendingDestroy, PoolAllocator<PendingDestroy>> delayedDestroys;
    std::vector<ObjectHandle, PoolAllocator<ObjectHandle>> destroyQueue;
    /// Depth of template builds in progress; hooks wait until the outermost build is done.
    int building = 0;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems;
};

} // namespace Engine
