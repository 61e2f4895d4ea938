#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> value) {
    if (mesh == value) return;
    mesh = std::move(value);
    ++version;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (sharedMaterial == value && !privateMaterial) return;
    sharedMaterial = std::move(value);
    privateMaterial.reset();
    ++version;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    if (!privateMaterial) {
        privateMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>("Default");
        privateMaterial->SetName(privateMaterial->Name() + " (Instance)");
        ++version;
    }
    return privateMaterial;
}

void MeshRenderer::ResetMaterial() {
    if (!privateMaterial) return;
    privateMaterial.reset();
    ++version;
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    if (!mesh) return {t.Position(), t.Position()};
    return mesh->Bounds().Transformed(t.LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    world = &GetScene().System<RenderWorld>();
    world->Join(world->renderers, *this, worldSlot);
}

void MeshRenderer::OnDisable() {
    if (world) world->Leave(world->renderers, worldSlot);
}

} // namespace Engine
