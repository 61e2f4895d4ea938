#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/AnimatorController.h"

namespace Engine {

class GameObject;

enum class AnimatorUpdateMode {
    /// Game time: stands still at time scale 0.
    Normal,
    /// Real time: runs on while the game is paused.
    UnscaledTime,
};

/// Plays an `AnimatorController` on its object: parameters (booleans and triggers) drive
/// transitions between states; each state plays its clip forwards or backwards and writes the
/// keyed properties of the object and its descendants; the clip's events go to every component
/// of this object that is an `AnimationEventReceiver`, when the playhead passes them in either
/// direction.
///
/// Each update: the first transition whose conditions hold is taken (consuming its triggers); then
/// the playhead moves by the frame's time times the state's speed, held at the clip's ends (or
/// wrapping round for a looping clip), every event passed on the way is raised, and the pose is
/// written. A playing state entered at its clip's start (0 forwards, the end backwards), or
/// already at the end it heads for, raises the events that sit exactly there; a state of speed 0
/// holds a pose and raises nothing. A clip at rest at one of its ends writes nothing more, so other code may
/// move what it animated.
///
/// The default state's pose is written when the animator is first enabled, so an object made from
/// a template shows its first pose before its first frame.
class Animator : public Component {
public:
    /// A stable 32-bit hash of a parameter or state name (the same in every run and build).
    static int StringToHash(std::string_view name);

    /// Sets the recipe; the animator restarts in its default state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }

    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode = mode; }
    AnimatorUpdateMode UpdateMode() const { return updateMode; }

    /// Setting or reading a parameter the controller does not have logs an error and changes nothing.
    void SetBool(int hash, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int hash) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetTrigger(int hash);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool HasParameter(int hash) const;

    /// Jumps to a state (by name) at a clip time given as a fraction of its length, writing its
    /// pose now. An unknown name logs an error.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    /// The current state's name (empty without a controller).
    const std::string& CurrentStateName() const;
    int CurrentState() const { return state; }
    /// Seconds into the current state's clip.
    float ClipTime() const { return clipTime; }
    /// The current clip has reached its end in the direction it plays (always false when looping).
    bool IsAtClipEnd() const;

    /// One update by hand: `deltaSeconds` of animation time. What `Update` calls with the frame's time.
    void Advance(float deltaSeconds);

    void OnEnable() override;
    void Update() override;

private:
    struct ParameterValue {
        int Hash;
        bool Value;
        bool IsTrigger;
    };
    /// One property of one target, with the bindings that write its channels.
    struct Target {
        Ref<GameObject> Object;
        AnimatedProperty Property;
        std::uint32_t FirstBinding;
        std::uint32_t BindingCount;
    };

    ParameterValue* FindValue(int hash);
    const ParameterValue* FindValue(int hash) const;
    bool TryTransitions();
    void EnterState(int index, float startTime, bool raiseStartEvents);
    void RaiseEvents(float from, float to, bool inclusiveFrom);
    void RaiseEvent(const std::string& name);
    void WritePose();
    const AnimationClip* Clip() const;
    float Speed() const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<ParameterValue> values;
    std::vector<Target> targets;
    /// Indices into the clip's bindings, grouped by target.
    std::vector<std::uint32_t> targetBindings;
    int state = -1;
    float clipTime = 0.0f;
    bool poseDirty = false;
    /// Counts state entries, so that an event handler that changes the state stops the raise.
    std::uint32_t entryCount = 0;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
};

}  // namespace Engine
