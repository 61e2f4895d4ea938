#include "game/core/Hexagon.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Quorvane::Core {

void Hexagon::Awake() {
    if (!renderer) renderer = GetComponent<Engine::MeshRenderer>();
    if (renderer) sharedMaterial = renderer->SharedMaterial();
}

Engine::Material& Hexagon::Material() { return *renderer->GetMaterial(); }

void Hexagon::ShowStateCue() {
    if (State == HexagonState::Default || State == HexagonState::Hidden) return;
    const float u = stateCueOffsets[static_cast<std::size_t>(State)];
    Engine::Material& material = Material();
    material.SetMainTextureOffset({u, material.MainTextureOffset().y});
}

void Hexagon::ResetMaterial() {
    // Setting the captured material back (rather than merely dropping the copy) also restores a
    // tile whose renderer was given another shared material in the meantime.
    renderer->SetSharedMaterial(sharedMaterial);
}

}  // namespace Quorvane::Core
