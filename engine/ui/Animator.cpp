/*
 * Runs a state machine over a shared controller and turns the current state and playhead into
 * property values and events. Advance is the core: it tries transitions, moves `clipTime`, raises
 * the events in between and writes the pose if it is dirty. EnterState resolves the clip's
 * bindings into `targets` and `targetBindings`, which WritePose walks until the next entry. Event
 * handlers can call back into the animator, so code that raises events compares `entryCount` with
 * an earlier copy and stops if a state was entered meanwhile.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/AnimationEventReceiver.h"

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs, builds and platforms.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // `char` may be signed: without the cast a byte such as 0xC3 would sign-extend and change
        // the upper bits too, giving a different hash on some platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    values.clear();
    // OnEnable starts a state only while this is negative, so the restart below depends on it. A
    // disabled animator stays at -1 until it is enabled.
    state = -1;
    targets.clear();
    targetBindings.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->Parameters())
        values.push_back({p.Hash, p.DefaultValue, p.Type == AnimatorParameterType::Trigger});
    if (IsActiveAndEnabled()) OnEnable();
}

Animator::ParameterValue* Animator::FindValue(int hash) {
    for (ParameterValue& v : values)
        if (v.Hash == hash) return &v;
    return nullptr;
}

const Animator::ParameterValue* Animator::FindValue(int hash) const {
    for (const ParameterValue& v : values)
        if (v.Hash == hash) return &v;
    return nullptr;
}

void Animator::SetBool(int hash, bool value) {
    ParameterValue* v = FindValue(hash);
    if (!v || v->IsTrigger) {
        Log::Error("Animator on {}: no boolean parameter with hash {}", GetGameObject().Name(), hash);
        return;
    }
    v->Value = value;
}

bool Animator::GetBool(int hash) const {
    const ParameterValue* v = FindValue(hash);
    if (!v || v->IsTrigger) {
        Log::Error("Animator on {}: no boolean parameter with hash {}", GetGameObject().Name(), hash);
        return false;
    }
    return v->Value;
}

// The trigger stays set until a transition consumes it or ResetTrigger clears it, so it can be set
// before the state that waits for it is reached.
void Animator::SetTrigger(int hash) {
    ParameterValue* v = FindValue(hash);
    if (!v || !v->IsTrigger) {
        Log::Error("Animator on {}: no trigger parameter with hash {}", GetGameObject().Name(), hash);
        return;
    }
    v->Value = true;
}

void Animator::ResetTrigger(int hash) {
    if (ParameterValue* v = FindValue(hash); v && v->IsTrigger) v->Value = false;
}

bool Animator::HasParameter(int hash) const { return FindValue(hash) != nullptr; }

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    if (!controller || state < 0) return none;
    return controller->States()[static_cast<std::size_t>(state)].Name;
}

const AnimationClip* Animator::Clip() const {
    if (!controller || state < 0) return nullptr;
    return controller->States()[static_cast<std::size_t>(state)].Clip.get();
}

float Animator::Speed() const {
    if (!controller || state < 0) return 0.0f;
    return controller->States()[static_cast<std::size_t>(state)].Speed;
}

// With no clip or at speed 0 there is nothing to wait for, so a transition with HasExitTime can
// leave such a state at once.
bool Animator::IsAtClipEnd() const {
    const AnimationClip* clip = Clip();
    if (!clip) return true;
    if (clip->Loop()) return false;
    const float speed = Speed();
    if (speed > 0.0f) return clipTime >= clip->Length();
    if (speed < 0.0f) return clipTime <= 0.0f;
    return true;
}

void Animator::OnEnable() {
    // An animator that already has a state keeps it, and its playhead, when it is enabled again.
    if (!controller || state >= 0) return;
    if (controller->States().empty()) return;
    const int first = std::clamp(controller->DefaultState(), 0, static_cast<int>(controller->States().size()) - 1);
    const AnimatorState& s = controller->States()[static_cast<std::size_t>(first)];
    // A backwards state starts at the end of its clip: speed -1 on a 0.3 second clip starts at
    // 0.3.
    const float start = s.Speed < 0.0f && s.Clip ? s.Clip->Length() : 0.0f;
    EnterState(first, start, true);
    WritePose();
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Error("Animator on {}: no state named \"{}\"", GetGameObject().Name(), stateName);
        return;
    }
    const AnimatorState& s = controller->States()[static_cast<std::size_t>(index)];
    const float length = s.Clip ? s.Clip->Length() : 0.0f;
    // 0.25 of a 2 second clip gives 0.5. The fraction ignores direction, so 0 puts a backwards
    // state at the end it is heading for.
    const float start = std::clamp(normalizedTime, 0.0f, 1.0f) * length;
    EnterState(index, start, true);
    WritePose();
}

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Advance(float deltaSeconds) {
    if (!controller || state < 0) return;
    // Transitions come first, so a state entered here already moves by this call's full delta.
    TryTransitions();
    if (state < 0) return;

    const AnimationClip* clip = Clip();
    const float speed = Speed();
    if (clip && speed != 0.0f && deltaSeconds > 0.0f) {
        const float length = clip->Length();
        const float before = clipTime;
        const std::uint32_t entry = entryCount;
        float after = before + deltaSeconds * speed;
        // The playhead moves before the events it passed are raised, so their handlers see where
        // it is now; a handler that changes the state (or the controller) owns the playhead after.
        if (clip->Loop() && length > 0.0f && (after >= length || after < 0.0f)) {
            // The step is split at the seam. With length 1, going from 0.9 to 1.2 raises the
            // events in (0.9, 1], then those in [0, 0.2]. Backwards from 0.1 to -0.2 it raises [0,
            // 0.1), then [0.8, 1], since fmod keeps the sign and 1 + -0.2 is 0.8.
            const bool forwards = after >= length;
            clipTime = forwards ? length : 0.0f;
            RaiseEvents(before, clipTime, false);
            // Entering a state has set its own `clipTime`, which the next line would overwrite.
            if (entry != entryCount) return;
            clipTime = forwards ? std::fmod(after, length) : length + std::fmod(after, length);
            RaiseEvents(forwards ? 0.0f : length, clipTime, true);
        } else {
            clipTime = clip->Loop() ? after : std::clamp(after, 0.0f, length);
            if (clipTime != before) RaiseEvents(before, clipTime, false);
        }
        if (entry != entryCount) return;
        if (clipTime != before) poseDirty = true;
    }
    if (poseDirty) WritePose();
}

bool Animator::TryTransitions() {
    // List order is priority: the first transition that holds wins, and at most one is taken per
    // call. An empty condition list holds by itself.
    for (const AnimatorTransition& t : controller->Transitions()) {
        if (t.From != AnimatorTransition::AnyState && t.From != state) continue;
        // Without this, a boolean that stays true would enter the same state again on every
        // update.
        if (t.From == AnimatorTransition::AnyState && t.To == state) continue;
        if (t.To < 0 || t.To >= static_cast<int>(controller->States().size())) continue;
        if (t.HasExitTime && !IsAtClipEnd()) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.Conditions) {
            const ParameterValue* v = FindValue(c.ParameterHash);
            // A condition on an unknown parameter fails, whichever value it asks for.
            if (!v || v->Value != c.IsTrue) {
                holds = false;
                break;
            }
        }
        if (!holds) continue;
        // Triggers are cleared only once the whole transition holds, so one set early waits for
        // the other conditions. Clearing comes before EnterState because a handler of a start
        // event may set the same trigger again, and that must survive.
        for (const AnimatorCondition& c : t.Conditions)
            if (ParameterValue* v = FindValue(c.ParameterHash); v && v->IsTrigger) v->Value = false;

        const AnimatorState& to = controller->States()[static_cast<std::size_t>(t.To)];
        const float length = to.Clip ? to.Clip->Length() : 0.0f;
        const float natural = to.Speed < 0.0f ? length : 0.0f;
        // Keeping the time lets a reversed state pick up where the last one was: opening stopped
        // at 0.1 of 0.3 seconds closes from 0.1, not from 0.3. The clamp covers a shorter new
        // clip.
        const float start = t.KeepClipTime ? std::clamp(clipTime, 0.0f, length) : natural;
        // A state that starts where its clip ends (closing something that never got to open) has
        // already arrived: the events there are due now, or nothing would ever raise them.
        const float far = to.Speed < 0.0f ? 0.0f : length;
        EnterState(t.To, start, start == natural || start == far);
        return true;
    }
    return false;
}

void Animator::EnterState(int index, float startTime, bool raiseStartEvents) {
    // State and playhead are set before any event is raised, so handlers already see the new
    // state.
    state = index;
    clipTime = startTime;
    poseDirty = true;
    ++entryCount;

    // Resolve the targets once per entry: paths are walked here, not every frame.
    targets.clear();
    targetBindings.clear();
    const AnimationClip* clip = Clip();
    if (!clip) return;
    const auto& bindings = clip->Bindings();
    std::vector<bool> taken(bindings.size(), false);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (taken[i]) continue;
        const AnimationCurveBinding& b = bindings[i];
        Transform* t = b.Path.empty() ? &GetTransform() : GetTransform().Find(b.Path);
        if (!t) {
            Log::Warning("Animator on {}: clip \"{}\" animates \"{}\", which is not there", GetGameObject().Name(),
                         clip->Name(), b.Path);
            continue;
        }
        Target target{Ref<GameObject>(&t->GetGameObject()), b.Property,
                      static_cast<std::uint32_t>(targetBindings.size()), 0};
        // Gathers the bindings that share a path and property into one run. If bindings 0 and 2
        // key the scale of "A" and binding 1 keys the alpha of "B", `targetBindings` becomes 0, 2,
        // 1; "A" gets first 0 and count 2, "B" gets first 2 and count 1.
        for (std::size_t j = i; j < bindings.size(); ++j) {
            if (taken[j] || bindings[j].Path != b.Path || bindings[j].Property != b.Property) continue;
            taken[j] = true;
            targetBindings.push_back(static_cast<std::uint32_t>(j));
            ++target.BindingCount;
        }
        targets.push_back(target);
    }

    // A state that holds still (speed 0: a pose) raises nothing.
    if (raiseStartEvents && Speed() != 0.0f) {
        const std::uint32_t entry = entryCount;
        for (const AnimationEvent& e : clip->Events()) {
            // Exact comparison works here: `length` is a copy of the latest key or event time, so
            // an event that set it matches a start at the end bit for bit.
            if (e.Time != startTime) continue;
            RaiseEvent(e.Name);
            if (entry != entryCount) return;
        }
    }
}

void Animator::RaiseEvents(float from, float to, bool inclusiveFrom) {
    const AnimationClip* clip = Clip();
    if (!clip || clip->Events().empty()) return;
    const std::uint32_t entry = entryCount;
    const auto& events = clip->Events();
    if (to >= from) {
        // Forwards: (from, to], or [from, to] right after wrapping round.
        for (const AnimationEvent& e : events) {
            const bool past = inclusiveFrom ? e.Time >= from : e.Time > from;
            if (!past || e.Time > to) continue;
            RaiseEvent(e.Name);
            if (entry != entryCount) return;
        }
    } else {
        // Backwards: [to, from), latest first, as the playhead meets them.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            const bool past = inclusiveFrom ? it->Time <= from : it->Time < from;
            if (!past || it->Time < to) continue;
            RaiseEvent(it->Name);
            if (entry != entryCount) return;
        }
    }
}

void Animator::RaiseEvent(const std::string& name) {
    // A receiver may add or remove components of this object: walk by index, re-reading the size.
    const auto& components = GetGameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // A component that is inactive or disabled now misses the event; it is not kept for later.
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c)) receiver->OnAnimationEvent(name);
    }
}

void Animator::WritePose() {
    poseDirty = false;
    const AnimationClip* clip = Clip();
    if (!clip) return;
    const auto& bindings = clip->Bindings();
    for (const Target& target : targets) {
        GameObject* object = target.Object.Get();
        if (!object) continue;
        glm::vec4 value(0.0f);
        // The current value is read first so that channels without a curve are written back
        // unchanged: a clip that keys only a colour's alpha leaves r, g and b alone.
        if (!ReadAnimatedProperty(*object, target.Property, value)) continue;
        for (std::uint32_t k = 0; k < target.BindingCount; ++k) {
            const AnimationCurveBinding& b = bindings[targetBindings[target.FirstBinding + k]];
            // Runs keep the order of the clip's bindings, so if two curves key the same channel,
            // the later one wins.
            value[b.Channel] = b.Keys.Evaluate(clipTime);
        }
        WriteAnimatedProperty(*object, target.Property, value);
    }
}

}  // namespace Engine
