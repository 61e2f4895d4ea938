#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    /// `Animator::StringToHash(Name)`.
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    bool DefaultValue = false;
};

/// A test on one parameter. For a trigger only `IsTrue` makes sense: the trigger is set, and the
/// transition that fires on it consumes it.
struct AnimatorCondition {
    int ParameterHash = 0;
    bool IsTrue = true;
};

/// A state plays one clip (or none, and then holds nothing) at a speed; a negative speed plays the
/// clip backwards, from its end to its start.
struct AnimatorState {
    std::string Name;
    std::shared_ptr<const AnimationClip> Clip;
    float Speed = 1.0f;
};

/// Moves the animator from `From` (or from any state, `AnyState`) to `To` once every condition
/// holds (and, with `HasExitTime`, once the clip of `From` has played to its end).
struct AnimatorTransition {
    static constexpr int AnyState = -1;

    int From = AnyState;
    int To = 0;
    std::vector<AnimatorCondition> Conditions;
    /// Waits for the current clip to reach its end in the direction it plays.
    bool HasExitTime = false;
    /// The new state starts at the clip time the old one had reached, instead of at its own start
    /// (0 forwards, the clip's length backwards). For two states playing one clip in opposite
    /// directions: a popup that closes while still opening turns back from where it is.
    bool KeepClipTime = false;

    AnimatorTransition& When(int parameterHash, bool value) {
        Conditions.push_back({parameterHash, value});
        return *this;
    }
    AnimatorTransition& OnTrigger(int parameterHash) { return When(parameterHash, true); }
    AnimatorTransition& AfterClipEnds() {
        HasExitTime = true;
        return *this;
    }
    AnimatorTransition& ContinueClipTime() {
        KeepClipTime = true;
        return *this;
    }
};

/// Parameters, states and transitions: the recipe an `Animator` runs. Plain data, built once by
/// content code and shared by every animator that uses it. Transitions are tried in the order they
/// were added; the first whose conditions hold is taken, at most one per animator update.
class AnimatorController {
public:
    /// Return the parameter's hash.
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);
    /// Returns the state's index. The first state added is the default state.
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    void SetDefaultState(int state) { defaultState = state; }
    /// The new transition, to be refined with `When`, `OnTrigger`, ... (valid until the next add).
    AnimatorTransition& AddTransition(int from, int to);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    const std::vector<AnimatorState>& States() const { return states; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
    int DefaultState() const { return defaultState; }
    /// The index of the state with this name, or -1.
    int FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(int hash) const;

private:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
};

}  // namespace Engine
