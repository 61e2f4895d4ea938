#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SmallBlocks.h"

namespace Engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;
struct RoutineState;

/// Behaviour attached to one game object. The scene calls the hooks below at fixed moments:
///
///   Awake        once, when the object is first active in the hierarchy (at Instantiate for an
///                active object, before Instantiate returns)
///   OnEnable     each time the component becomes enabled and its object active in the hierarchy
///   Start        once, at the beginning of the first frame after it was first enabled, before its
///                first FixedUpdate or Update
///   FixedUpdate  every physics step (0.02 s of game time) while enabled
///   Update       every frame while enabled
///   LateUpdate   every frame, after routines, while enabled
///   OnDisable    when it stops being enabled-and-active (also before OnDestroy)
///   OnDestroy    when its destruction takes effect (end of frame), if it was ever awake
///   OnCollisionEnter, OnTriggerEnter, OnTriggerExit   physics reports, after each physics step
///   OnApplicationPause  when the app loses or regains the foreground
///
/// A component that does not override Update, FixedUpdate or LateUpdate costs nothing per frame:
/// the base versions take it off the scene's lists the first time they run.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy: the hooks run.
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    /// Starts a routine owned by this component: its first step runs now, later steps on the frame
    /// loop. It stops when the component is disabled or destroyed, or through the handle.
    /// Starting a routine on an inactive component logs an error and does nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision);
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnApplicationPause(bool paused);

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;

    enum HookBits : std::uint8_t { FixedBit = 1, UpdateBit = 2, LateBit = 4 };

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    /// OnEnable ran and OnDisable has not yet: the component is "on".
    bool live = false;
    bool destroyScheduled = false;
    bool pendingStart = false;
    /// Hooks the subclass overrides (cleared by the base versions on their first call).
    std::uint8_t wantsHooks = FixedBit | UpdateBit | LateBit;
    /// Lists of the scene this component currently sits in.
    std::uint8_t listedHooks = 0;
    std::vector<std::shared_ptr<RoutineState>, PoolAllocator<std::shared_ptr<RoutineState>>> routines;
};

} // namespace Engine
