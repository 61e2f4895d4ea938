#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class RenderWorld;

/// Draws a mesh with a material at its object's transform.
///
/// Materials: the renderer draws its shared material (which many renderers may hold) until
/// someone asks for `GetMaterial()`: the first such call makes a private copy of the shared
/// material, which this renderer alone uses from then on, so changing it changes nothing else.
/// `ResetMaterial()` (or setting a shared material) discards the copy, and the renderer shares
/// again; the next `GetMaterial()` copies afresh.
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    /// Null draws nothing.
    void SetMesh(std::shared_ptr<Mesh> value);

    /// May be null.
    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial; }
    /// Also discards a private copy.
    void SetSharedMaterial(std::shared_ptr<Material> value);
    /// This renderer's own material: a private copy of the shared one, made on the first call
    /// after construction or after a reset (a default material when there is no shared one).
    /// Never null.
    const std::shared_ptr<Material>& GetMaterial();
    bool HasPrivateMaterial() const { return privateMaterial != nullptr; }
    /// Gives the shared material back and discards the private copy.
    void ResetMaterial();
    /// Makes private copies of `like` ready (up to `count` spare in all), for renderers that will
    /// ask for theirs in play: a level with a field of tiles calls it while it loads, so that no
    /// touch in a match asks the heap. Copies are handed to any renderer and refilled first.
    static void PrepareMaterialCopies(const Material& like, std::size_t count);
    /// What is drawn: the private copy when there is one, else the shared material. May be null.
    const Material* RenderMaterial() const { return privateMaterial ? privateMaterial.get() : sharedMaterial.get(); }

    bool CastShadows() const { return castShadows; }
    void SetCastShadows(bool value) { castShadows = value; }

    /// Enabled and its object active in the hierarchy: then it is in the RenderWorld's list.
    bool IsVisible() const { return worldSlot >= 0; }
    /// The mesh's bounds moved into world space; an empty box at the object's position without one.
    Bounds WorldBounds() const;

    /// Grows by one whenever the mesh or the material drawn is swapped (not when a material's own
    /// settings change: those have their own version).
    std::uint64_t Version() const { return version; }

    void OnEnable() override;
    void OnDisable() override;

    MeshRenderer() = default;
    /// Its private copy, if any, goes back to the spares.
    ~MeshRenderer() override;

private:
    friend class RenderWorld;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;
    std::shared_ptr<Material> privateMaterial;
    bool castShadows = true;
    std::uint64_t version = 1;
    RenderWorld* world = nullptr;
    int worldSlot = -1;
};

} // namespace Engine
