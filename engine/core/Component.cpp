/*
 * Connects a component to its object and scene. SetEnabled records the flag and leaves it to the
 * scene to switch the component on or off, while the default per-frame hooks clear their own bits
 * in `wantsHooks`.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Routine.h"

namespace Engine {

Component::~Component() {
    // Others may share a routine's state, so dropping our pointers might not end it.
    for (auto& s : routines) s->Stop();
}

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }
Scene& Component::GetScene() const { return gameObject->GetScene(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // The flag is still stored, but there is no scene to tell, or destruction is already under
    // way.
    if (!gameObject || destroyScheduled) return;
    Scene& scene = gameObject->GetScene();
    if (value)
        scene.ActivateComponent(*this);
    else
        scene.DeactivateComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject && gameObject->ActiveInHierarchy() && !destroyScheduled;
}

// The base versions mark the hook as not overridden, so the scene stops calling it.
void Component::FixedUpdate() { wantsHooks &= static_cast<std::uint8_t>(~FixedBit); }
// An override that calls this base version clears its bit too: 7 becomes 5.
void Component::Update() { wantsHooks &= static_cast<std::uint8_t>(~UpdateBit); }
void Component::LateUpdate() { wantsHooks &= static_cast<std::uint8_t>(~LateBit); }
void Component::OnCollisionEnter(const Collision&) {}
void Component::OnTriggerEnter(Collider&) {}
void Component::OnTriggerExit(Collider&) {}
void Component::OnApplicationPause(bool) {}

} // namespace Engine
