#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/gl/Gl.h"

namespace Engine {

class GlMeshCache;
class Mesh;
class MeshRenderer;
class RenderWorld;
class Texture;
class Transform;
struct GlMesh;

/// What one drawn copy of a mesh needs: its model matrix, colour and texture scale and offset.
struct GlInstanceData {
    glm::vec4 Model[4];
    glm::vec4 Color;
    /// xy: scale, zw: offset.
    glm::vec4 UvTransform;
};

/// One instanced draw: every visible renderer with the same mesh, texture, shading and layer.
/// Renderers keep their own colour and texture offset through the per-instance data, so private
/// material copies (a touched tile) stay in the batch.
///
/// Large batches laid out edge to edge (the tile field) also keep, per instance, its neighbours:
/// an instance with six neighbours that each span at least its own height has its sides hidden,
/// so only its upward faces are drawn; the sides and bottoms of the others (the field's rim,
/// tiles that sink and the tiles around them) go in a second draw over a short instance list.
struct GlBatch {
    std::shared_ptr<Mesh> MeshSource;
    std::shared_ptr<Texture> TextureSource;
    Shading Mode = Shading::Lit;
    int Layer = 0;

    std::vector<MeshRenderer*> Renderers;
    std::vector<Transform*> Transforms;
    std::vector<const Material*> Materials;
    std::vector<std::uint64_t> MaterialVersions;
    std::vector<std::uint64_t> RendererVersions;
    std::vector<GlInstanceData> Data;
    std::vector<Bounds> InstanceBounds;
    Bounds WorldBounds;

    /// Hidden-sides bookkeeping (only when `CullSides`).
    bool CullSides = false;
    std::vector<std::array<int, 6>> Neighbours;
    std::vector<std::uint8_t> Exposed;
    std::vector<GlInstanceData> ExposedData;
    /// Positions (x, z) the neighbour lists were made for.
    std::vector<glm::vec2> NeighbourPositions;
    float NeighbourRadius = 0.0f;

    GLuint Vao = 0, InstanceBuffer = 0;
    GLuint ExposedVao = 0, ExposedBuffer = 0;
    /// The mesh's vertices with instance attributes and indices pointed anywhere
    /// (`PointInstanceAttributes`, the element buffer bound before each draw), for draws of some
    /// of the instances from another buffer or of some of the faces.
    GLuint ShadowVao = 0;
    std::size_t Capacity = 0, ExposedCapacity = 0;
    int DirtyMin = -1, DirtyMax = -1;
    bool ExposedDirty = false;
    bool BoundsDirty = false;

    int Count() const { return static_cast<int>(Renderers.size()); }
    int ExposedCount() const { return static_cast<int>(ExposedData.size()); }
};

/// Keeps the instanced batches in step with a scene's RenderWorld. A renderer joining or leaving
/// rebuilds the batches; otherwise each frame looks at each instance's transform-changed flag and
/// material version and uploads only the instances that changed. Main thread, context current.
class GlBatches {
public:
    /// Batches with at least this many instances hide covered sides.
    static constexpr int CullSidesFrom = 16;

    explicit GlBatches(GlMeshCache& meshes);
    ~GlBatches();
    GlBatches(const GlBatches&) = delete;
    GlBatches& operator=(const GlBatches&) = delete;

    /// Brings every batch up to date; call once per frame before drawing. Another world (by id,
    /// whatever its address) or a changed version rebuilds all batches.
    void Update(RenderWorld& world);
    const std::vector<std::unique_ptr<GlBatch>>& All() const { return batches; }
    /// Points the bound vertex array's instance attributes at `buffer`, from instance `first` on.
    static void PointInstanceAttributes(GLuint buffer, std::size_t first);
    /// Full rebuilds so far (for benchmarks).
    std::uint64_t Rebuilds() const { return rebuilds; }
    /// Instances uploaded in the last Update (for benchmarks).
    int UploadedLastFrame() const { return uploadedLastFrame; }

private:
    using Key = std::tuple<const Mesh*, const Texture*, int, int>;

    void Rebuild(RenderWorld& world);
    void Refresh(GlBatch& batch, int i);
    void FindNeighbours(GlBatch& batch);
    void UpdateExposure(GlBatch& batch, int i);
    void Upload(GlBatch& batch);
    void SetUpArrays(GlBatch& batch, const GlMesh& mesh);
    static void BindInstanceAttributes(GLuint buffer);
    static void Release(GlBatch& batch);

    GlMeshCache& meshes;
    std::vector<std::unique_ptr<GlBatch>> batches;
    std::map<Key, GlBatch*> byKey;
    /// The world the batches were made for (ids start at 1) and its version then.
    std::uint64_t lastWorldId = 0;
    std::uint64_t lastWorldVersion = 0;
    std::uint64_t rebuilds = 0;
    int uploadedLastFrame = 0;
    Material defaultMaterial{"Default"};
};

} // namespace Engine
