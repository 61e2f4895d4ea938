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
    if (privateMaterial) spareMaterial = std::move(privateMaterial);
    ++version;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    if (!privateMaterial) {
        // A renderer that gives its copy back and asks again (a tile, each time a car touches it)
        // refills the storage of its last copy: the copy is fresh, the heap is not asked. Only a
        // spare nobody else still holds is reused.
        if (spareMaterial && spareMaterial.use_count() == 1) {
            privateMaterial = std::move(spareMaterial);
            if (sharedMaterial)
                *privateMaterial = *sharedMaterial;
            else
                *privateMaterial = Material("Default");
        } else {
            spareMaterial.reset();
            privateMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                             : std::make_shared<Material>("Default");
        }
        privateMaterial->AppendToName(" (Instance)");
        ++version;
    }
    return privateMaterial;
}

void MeshRenderer::ResetMaterial() {
    if (!privateMaterial) return;
    spareMaterial = std::move(privateMaterial);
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
