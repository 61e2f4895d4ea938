/*
 * Collects the parameters, states and transitions that Animator plays from. Parameters are known
 * by the hash of their name and states by their index, and the Add methods return these for use in
 * conditions and transitions. States are only appended here, so an index stays valid as more are
 * added.
 */
#include "engine/ui/AnimatorController.h"

#include "engine/ui/Animator.h"

namespace Engine {

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    // Hashed first, because `name` is moved from on the next line.
    const int hash = Animator::StringToHash(name);
    parameters.push_back({std::move(name), hash, AnimatorParameterType::Bool, defaultValue});
    return hash;
}

int AnimatorController::AddTrigger(std::string name) {
    const int hash = Animator::StringToHash(name);
    parameters.push_back({std::move(name), hash, AnimatorParameterType::Trigger, false});
    return hash;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    states.push_back({std::move(name), std::move(clip), speed});
    return static_cast<int>(states.size()) - 1;
}

// The reference is to the stored transition, so the caller can fill in conditions and exit time in
// place.
AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
    AnimatorTransition& t = transitions.emplace_back();
    t.From = from;
    t.To = to;
    return t;
}

// With duplicate names the first state wins; Animator::Play reports -1 as an error.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].Name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(int hash) const {
    for (const AnimatorParameter& p : parameters)
        if (p.Hash == hash) return &p;
    return nullptr;
}

}  // namespace Engine
