/*
 * Groups the world's mesh renderers by mesh, texture, shading and layer, and keeps per-instance
 * data for each group in GL buffers for instanced drawing. Update drives it once a frame: it
 * either refreshes the instances that changed or, when the grouping no longer holds, calls
 * Rebuild, and then Upload sends the changed data. For large groups of suitable meshes it also
 * keeps a shorter list of exposed instances, those not enclosed by six neighbours of sufficient
 * height. The per-instance vectors of a batch run in parallel, so one index means the same
 * instance in all of them. GL calls are made throughout, destructor included, so the context must
 * be current.
 */
#include "engine/render/gl/GlBatches.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlMeshCache.h"

namespace Engine {
namespace {

// Returns a reference because batches store the material's address; the fallback must therefore
// live as long as they do.
const Material& MaterialOf(const MeshRenderer& renderer, const Material& fallback) {
    const Material* m = renderer.RenderMaterial();
    return m ? *m : fallback;
}

/// A neighbour covers an instance's side when it spans at least the same heights.
bool Covers(const Bounds& neighbour, const Bounds& self) {
    // The slack is 2% of the instance's own height, so one 1.0 high may stick out by 0.02 at
    // either end. The lower limit keeps a little slack for flat instances.
    const float tolerance = 0.02f * std::max(self.Size().y, 1e-3f);
    return neighbour.Min.y <= self.Min.y + tolerance && neighbour.Max.y >= self.Max.y - tolerance;
}

} // namespace

GlBatches::GlBatches(GlMeshCache& m) : meshes(m) {}

GlBatches::~GlBatches() {
    for (auto& batch : batches) Release(*batch);
}

void GlBatches::Release(GlBatch& batch) {
    const GLuint arrays[3] = {batch.Vao, batch.ExposedVao, batch.ShadowVao};
    const GLuint buffers[2] = {batch.InstanceBuffer, batch.ExposedBuffer};
    // GL ignores the name 0 when deleting, and the names are zeroed afterwards, so releasing twice
    // does no harm.
    glDeleteVertexArrays(3, arrays);
    glDeleteBuffers(2, buffers);
    batch.Vao = batch.ExposedVao = batch.ShadowVao = batch.InstanceBuffer = batch.ExposedBuffer = 0;
}

// The target vertex array must already be bound, as it is what records this. Attributes 4 to 9
// take the six vec4 of an instance, and a divisor of 1 moves them on once per instance instead of
// once per vertex.
void GlBatches::BindInstanceAttributes(GLuint buffer) {
    PointInstanceAttributes(buffer, 0);
    for (GLuint k = 0; k < 6; ++k) {
        glEnableVertexAttribArray(4 + k);
        glVertexAttribDivisor(4 + k, 1);
    }
}

// Makes the bound vertex array read its instances from number `first` of the buffer on. The
// pointers latch onto the buffer bound at the time of the call, so the bind comes first. Enables
// and divisors stay as they were, so a later change of start needs only this call.
void GlBatches::PointInstanceAttributes(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(GlInstanceData));
    const std::uintptr_t base = first * sizeof(GlInstanceData);
    for (GLuint k = 0; k < 6; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(k * sizeof(glm::vec4))));
}

// The buffers have no storage yet. The arrays remember buffer names, so they stay valid when
// Upload allocates or grows the storage under the same name.
void GlBatches::SetUpArrays(GlBatch& batch, const GlMesh& mesh) {
    glGenVertexArrays(1, &batch.Vao);
    glGenBuffers(1, &batch.InstanceBuffer);
    glBindVertexArray(batch.Vao);
    GlMeshCache::BindVertexAttributes(mesh);
    BindInstanceAttributes(batch.InstanceBuffer);
    glGenVertexArrays(1, &batch.ExposedVao);
    glGenBuffers(1, &batch.ExposedBuffer);
    glBindVertexArray(batch.ExposedVao);
    GlMeshCache::BindVertexAttributes(mesh);
    BindInstanceAttributes(batch.ExposedBuffer);
    // Reads the same buffer as the exposed array, but with its own pointers, so moving the start
    // of one does not disturb the other. Upload fills that buffer only for batches with CullSides.
    glGenVertexArrays(1, &batch.ShadowVao);
    glBindVertexArray(batch.ShadowVao);
    GlMeshCache::BindVertexAttributes(mesh);
    BindInstanceAttributes(batch.ExposedBuffer);
    glBindVertexArray(0);
}

void GlBatches::Update(RenderWorld& world) {
    uploadedLastFrame = 0;
    // Decided before any batch is looked at: batches hold plain pointers to renderers, transforms
    // and materials, which are not followed once the world's list has changed.
    bool rebuild = world.Id() != lastWorldId || world.Version() != lastWorldVersion;
    for (auto& ptr : batches) {
        if (rebuild) break;
        GlBatch& batch = *ptr;
        for (int i = 0; i < batch.Count(); ++i) {
            const MeshRenderer& renderer = *batch.Renderers[static_cast<std::size_t>(i)];
            const auto index = static_cast<std::size_t>(i);
            if (renderer.Version() != batch.RendererVersions[index]) {
                // A swapped mesh or material may belong in another batch.
                const Material& material = MaterialOf(renderer, defaultMaterial);
                if (renderer.GetMesh() != batch.MeshSource || material.MainTexture() != batch.TextureSource ||
                    material.Shading() != batch.Mode) {
                    rebuild = true;
                    break;
                }
                // Same batch, but perhaps another material object, so its pointer is replaced. The
                // stored version 0 makes the comparison below see a change for any material whose
                // version is not 0.
                batch.RendererVersions[index] = renderer.Version();
                batch.Materials[index] = &material;
                batch.MaterialVersions[index] = 0;
            }
            const Material& material = *batch.Materials[index];
            // A material can also be edited in place without its renderer noticing. A new texture
            // or shading mode changes the batch key, while a colour or UV change only needs
            // Refresh.
            if (material.Version() != batch.MaterialVersions[index] &&
                (material.MainTexture() != batch.TextureSource || material.Shading() != batch.Mode)) {
                rebuild = true;
                break;
            }
            if (batch.Transforms[index]->HasChanged() || material.Version() != batch.MaterialVersions[index])
                Refresh(batch, i);
        }
    }
    if (rebuild) Rebuild(world);
    lastWorldId = world.Id();
    lastWorldVersion = world.Version();
    // Runs after a rebuild as well as after single refreshes; both only mark what is dirty.
    for (auto& batch : batches) Upload(*batch);
}

void GlBatches::Refresh(GlBatch& batch, int i) {
    const auto index = static_cast<std::size_t>(i);
    Transform& transform = *batch.Transforms[index];
    const Material& material = *batch.Materials[index];
    const glm::mat4 model = transform.LocalToWorldMatrix();
    // Cleared once the matrix is read, so the next Update skips this instance until it moves
    // again.
    transform.SetHasChanged(false);
    GlInstanceData& data = batch.Data[index];
    for (int c = 0; c < 4; ++c) data.Model[c] = model[c];
    data.Color = material.Color().ToVec4();
    data.UvTransform = glm::vec4(material.MainTextureScale(), material.MainTextureOffset());
    batch.MaterialVersions[index] = material.Version();
    batch.InstanceBounds[index] = batch.MeshSource->Bounds().Transformed(model);
    // One range covers all changes: if instances 3 and 10 change, 3 to 10 are sent, 8 in all. -1
    // means nothing is pending.
    batch.DirtyMin = batch.DirtyMin < 0 ? i : std::min(batch.DirtyMin, i);
    batch.DirtyMax = std::max(batch.DirtyMax, i);
    batch.BoundsDirty = true;
    // Rebuild switches CullSides off while it refills a batch, so neighbour lists from the old
    // order are not used here.
    if (!batch.CullSides) return;
    // Only sideways movement counts, measured from where the lists were last built, so small steps
    // add up until they pass the limit. Height changes leave the lists valid.
    const glm::vec2 moved = glm::vec2(batch.InstanceBounds[index].Center().x, batch.InstanceBounds[index].Center().z) -
                            batch.NeighbourPositions[index];
    if (glm::length(moved) > 0.2f * batch.NeighbourRadius) {
        // Something slid sideways: the neighbour lists no longer hold.
        FindNeighbours(batch);
        return;
    }
    // A new height can change whether this instance is enclosed and also whether it still covers
    // those around it, so both are checked again.
    UpdateExposure(batch, i);
    for (int n : batch.Neighbours[index])
        if (n >= 0) UpdateExposure(batch, n);
}

// Covered means that all six slots are filled and each neighbour is tall enough. An empty slot, as
// at the edge of a field, exposes the instance.
void GlBatches::UpdateExposure(GlBatch& batch, int i) {
    const auto index = static_cast<std::size_t>(i);
    bool covered = true;
    for (int n : batch.Neighbours[index])
        if (n < 0 || !Covers(batch.InstanceBounds[static_cast<std::size_t>(n)], batch.InstanceBounds[index])) {
            covered = false;
            break;
        }
    const std::uint8_t exposed = covered ? 0 : 1;
    // An exposed instance that moved needs its copy in the short list refreshed too.
    if (exposed != batch.Exposed[index] || exposed) batch.ExposedDirty = true;
    batch.Exposed[index] = exposed;
}

void GlBatches::FindNeighbours(GlBatch& batch) {
    const auto count = static_cast<std::size_t>(batch.Count());
    const Bounds& meshBounds = batch.MeshSource->Bounds();
    // The radius comes from the largest instance as placed in the world, so scaling is included.
    // For hexagons 2.0 across the corners it is 2.4: touching centres lie 1.73 apart and are
    // found, the next ring at 3.0 is not.
    float footprint = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 size = batch.InstanceBounds[i].Size();
        footprint = std::max(footprint, std::max(size.x, size.z));
    }
    if (footprint <= 0.0f) footprint = std::max(meshBounds.Size().x, meshBounds.Size().z);
    // Touching neighbours of a hexagon sit at 0.87 of its corner-to-corner width; the next ring
    // at 1.5 of it.
    batch.NeighbourRadius = 1.2f * footprint;
    batch.Neighbours.assign(count, {-1, -1, -1, -1, -1, -1});
    batch.NeighbourPositions.resize(count);
    // Cells are as wide as the search radius, so whatever lies within it is in the 3 by 3 block
    // around an instance. This avoids comparing every pair.
    const float cell = batch.NeighbourRadius;
    std::unordered_map<std::int64_t, std::vector<int>> grid;
    const auto cellOf = [cell](const glm::vec2& p) {
        return glm::ivec2(static_cast<int>(std::floor(p.x / cell)), static_cast<int>(std::floor(p.y / cell)));
    };
    // The second coordinate goes through an unsigned type so that a negative one does not spread
    // its sign over the upper half: (1, -1) gives 0x1FFFFFFFF.
    const auto keyOf = [](glm::ivec2 c) { return (static_cast<std::int64_t>(c.x) << 32) ^ static_cast<std::uint32_t>(c.y); };
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 c = batch.InstanceBounds[i].Center();
        batch.NeighbourPositions[i] = {c.x, c.z};
        grid[keyOf(cellOf(batch.NeighbourPositions[i]))].push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 p = batch.NeighbourPositions[i];
        const glm::ivec2 c = cellOf(p);
        int found = 0;
        bool crowded = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                auto it = grid.find(keyOf(c + glm::ivec2(dx, dz)));
                if (it == grid.end()) continue;
                for (int j : it->second) {
                    if (static_cast<std::size_t>(j) == i) continue;
                    if (glm::length(batch.NeighbourPositions[static_cast<std::size_t>(j)] - p) >= batch.NeighbourRadius) continue;
                    if (found < 6)
                        batch.Neighbours[i][static_cast<std::size_t>(found++)] = j;
                    else
                        crowded = true;
                }
            }
        // More than six close neighbours is not a field laid edge to edge: draw its sides.
        if (crowded) batch.Neighbours[i][5] = -1;
    }
    // Exposure is worked out in a second pass, once the lists are complete.
    batch.Exposed.assign(count, 1);
    for (std::size_t i = 0; i < count; ++i) UpdateExposure(batch, static_cast<int>(i));
    batch.ExposedDirty = true;
}

void GlBatches::Rebuild(RenderWorld& world) {
    ++rebuilds;
    // Only the per-instance lists are emptied. The batches stay, so a group that still exists
    // keeps its vertex arrays and buffers.
    for (auto& batch : batches) {
        batch->Renderers.clear();
        batch->Transforms.clear();
        batch->Materials.clear();
        batch->MaterialVersions.clear();
        batch->RendererVersions.clear();
    }
    for (MeshRenderer* renderer : world.Renderers()) {
        const std::shared_ptr<Mesh>& mesh = renderer->GetMesh();
        const GlMesh* gl = meshes.Get(mesh);
        // A renderer without a GL mesh is skipped before its key is looked up, so it leaves no
        // empty entry in byKey.
        if (!gl) continue;
        const Material& material = MaterialOf(*renderer, defaultMaterial);
        const int layer = renderer->GetGameObject().Layer();
        const Key key{mesh.get(), material.MainTexture().get(), static_cast<int>(material.Shading()), layer};
        // A reference into the map: a new key starts as null and is filled in below. The pointer
        // stays good when `batches` grows, since the vector moves the owners and not the batches
        // themselves.
        GlBatch*& batch = byKey[key];
        if (!batch) {
            batches.push_back(std::make_unique<GlBatch>());
            batch = batches.back().get();
            // Holding the mesh and texture here keeps their addresses from being reused by other
            // objects while the key made of those addresses is in byKey.
            batch->MeshSource = mesh;
            batch->TextureSource = material.MainTexture();
            batch->Mode = material.Shading();
            batch->Layer = layer;
            SetUpArrays(*batch, *gl);
        }
        batch->Renderers.push_back(renderer);
        batch->Transforms.push_back(&renderer->GetTransform());
        batch->Materials.push_back(&material);
        batch->MaterialVersions.push_back(0);
        batch->RendererVersions.push_back(renderer->Version());
    }
    // Batches nobody uses any more go; the rest are filled afresh.
    for (auto it = batches.begin(); it != batches.end();) {
        GlBatch& batch = **it;
        if (batch.Renderers.empty()) {
            // The key is rebuilt from the batch's own fields, so it has to go before the batch
            // does; left behind, it would point to a deleted batch.
            byKey.erase(Key{batch.MeshSource.get(), batch.TextureSource.get(), static_cast<int>(batch.Mode), batch.Layer});
            Release(batch);
            it = batches.erase(it);
            continue;
        }
        const auto count = batch.Renderers.size();
        batch.Data.resize(count);
        batch.InstanceBounds.resize(count);
        // Set before the Refresh loop, which would otherwise look up neighbours before all bounds
        // are known.
        batch.CullSides = false;
        for (std::size_t i = 0; i < count; ++i) {
            batch.Transforms[i]->SetHasChanged(true);
            Refresh(batch, static_cast<int>(i));
        }
        const GlMesh* gl = meshes.Get(batch.MeshSource);
        // Leaving sides out needs enough instances to be worth the search, a mesh whose upper part
        // is a real subset of its indices, and Lit or Unlit shading. Other batches skip the
        // neighbour work altogether.
        batch.CullSides = gl && batch.Count() >= CullSidesFrom && gl->UpperIndexCount > 0 &&
                          gl->UpperIndexCount < gl->IndexCount && (batch.Mode == Shading::Lit || batch.Mode == Shading::Unlit);
        if (batch.CullSides) FindNeighbours(batch);
        // Every instance goes up again: the buffer may hold another order now.
        batch.DirtyMin = 0;
        batch.DirtyMax = batch.Count() - 1;
        batch.ExposedDirty = true;
        ++it;
    }
}

void GlBatches::Upload(GlBatch& batch) {
    const auto stride = sizeof(GlInstanceData);
    if (batch.DirtyMin >= 0) {
        glBindBuffer(GL_ARRAY_BUFFER, batch.InstanceBuffer);
        if (batch.Data.size() > batch.Capacity) {
            // Grows by at least half to make reallocation rare: a capacity of 100 that must hold
            // 101 becomes 150.
            batch.Capacity = std::max<std::size_t>(batch.Data.size(), batch.Capacity * 3 / 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Capacity * stride), nullptr, GL_DYNAMIC_DRAW);
            // New storage has none of the old contents, so the dirty range widens to every
            // instance.
            batch.DirtyMin = 0;
            batch.DirtyMax = batch.Count() - 1;
        }
        const auto first = static_cast<std::size_t>(batch.DirtyMin);
        const auto n = static_cast<std::size_t>(batch.DirtyMax - batch.DirtyMin + 1);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * stride), static_cast<GLsizeiptr>(n * stride),
                        batch.Data.data() + first);
        // Counts instances sent to the full buffer; copies in the exposed list are not included.
        uploadedLastFrame += static_cast<int>(n);
        batch.DirtyMin = batch.DirtyMax = -1;
    }
    if (batch.BoundsDirty) {
        // Built anew from the first instance, because a box that is only extended could not shrink
        // when something moves back in.
        batch.WorldBounds = batch.InstanceBounds.empty() ? Bounds{} : batch.InstanceBounds[0];
        for (const Bounds& b : batch.InstanceBounds) {
            batch.WorldBounds.Encapsulate(b.Min);
            batch.WorldBounds.Encapsulate(b.Max);
        }
        batch.BoundsDirty = false;
    }
    if (batch.CullSides && batch.ExposedDirty) {
        // Exposed instances are packed without gaps so that one instanced draw can take them. One
        // change shifts those behind it, so the list is sent whole from the start and needs no
        // dirty range.
        batch.ExposedData.clear();
        for (std::size_t i = 0; i < batch.Data.size(); ++i)
            if (batch.Exposed[i]) batch.ExposedData.push_back(batch.Data[i]);
        glBindBuffer(GL_ARRAY_BUFFER, batch.ExposedBuffer);
        if (batch.ExposedData.size() > batch.ExposedCapacity) {
            batch.ExposedCapacity = std::max<std::size_t>(batch.ExposedData.size(), batch.ExposedCapacity * 3 / 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.ExposedCapacity * stride), nullptr, GL_DYNAMIC_DRAW);
        }
        // With everything covered there is nothing to send. The old buffer contents remain, so the
        // number to draw has to come from ExposedData.
        if (!batch.ExposedData.empty())
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch.ExposedData.size() * stride),
                            batch.ExposedData.data());
        batch.ExposedDirty = false;
    }
}

} // namespace Engine
