#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace Engine {
namespace {

/// Private copies given back by renderers, to be refilled by the next renderer that asks for one.
/// Tiles take a copy when a car touches them and give it back when they vanish, thousands of times
/// a match: with these, only as many copies exist as tiles colour at once, and the heap is asked
/// only while that number grows. Main thread only, like the renderers.
class SpareMaterials {
public:
    static SpareMaterials& Instance() {
        // Never destroyed: renderers in objects that outlive main's locals may still give theirs.
        static SpareMaterials* const spares = new SpareMaterials();
        return *spares;
    }

    /// A copy nobody else holds, or null.
    std::shared_ptr<Material> Take() {
        while (!spares.empty()) {
            std::shared_ptr<Material> taken = std::move(spares.back());
            spares.pop_back();
            // Someone kept a reference after it was given back: it is theirs now.
            if (taken.use_count() == 1) return taken;
        }
        return nullptr;
    }

    std::size_t Count() const { return spares.size(); }
    static constexpr std::size_t Capacity = 4096;

    void Give(std::shared_ptr<Material>&& copy) {
        if (!copy || copy.use_count() != 1 || spares.size() >= Capacity) {
            copy.reset();
            return;
        }
        spares.push_back(std::move(copy));
    }

private:
    SpareMaterials() { spares.reserve(Capacity); }
    std::vector<std::shared_ptr<Material>> spares;
};

} // namespace

MeshRenderer::~MeshRenderer() { SpareMaterials::Instance().Give(std::move(privateMaterial)); }

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> value) {
    if (mesh == value) return;
    mesh = std::move(value);
    ++version;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (sharedMaterial == value && !privateMaterial) return;
    sharedMaterial = std::move(value);
    if (privateMaterial) SpareMaterials::Instance().Give(std::move(privateMaterial));
    ++version;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    if (!privateMaterial) {
        // A copy given back earlier (by this renderer or another) is refilled: the copy is fresh,
        // the heap is not asked.
        privateMaterial = SpareMaterials::Instance().Take();
        if (privateMaterial) {
            if (sharedMaterial)
                *privateMaterial = *sharedMaterial;
            else
                *privateMaterial = Material("Default");
        } else {
            privateMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                             : std::make_shared<Material>("Default");
        }
        privateMaterial->AppendToName(" (Instance)");
        ++version;
    }
    return privateMaterial;
}

void MeshRenderer::PrepareMaterialCopies(const Material& like, std::size_t count) {
    SpareMaterials& spares = SpareMaterials::Instance();
    count = std::min(count, SpareMaterials::Capacity);
    while (spares.Count() < count) {
        auto copy = std::make_shared<Material>(like);
        // Named as a copy in use is, so that refilling it later needs no longer name.
        copy->AppendToName(" (Instance)");
        spares.Give(std::move(copy));
    }
}

void MeshRenderer::ResetMaterial() {
    if (!privateMaterial) return;
    SpareMaterials::Instance().Give(std::move(privateMaterial));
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
