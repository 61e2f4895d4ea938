#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/UpperFaceGrid.h"

namespace Engine {

/// A mesh in GL buffers. The indices are stored with the upward-facing triangles first
/// (`UpperIndexCount` of them), so that a draw can leave out the sides and bottom of an object
/// whose neighbours hide them.
struct GlMesh {
    GLuint VertexBuffer = 0;
    GLuint IndexBuffer = 0;
    /// The edge bands, one vec4 per vertex (0 when the mesh has none).
    GLuint BandBuffer = 0;
    EdgeBand Band;
    GLsizei UpperIndexCount = 0;
    GLsizei IndexCount = 0;
    Engine::Bounds Bounds;
    /// The longest edge of any triangle, in the mesh's own units.
    float LongestEdge = 0.0f;
    /// The upward faces by place, for meshes with many of them (empty for the rest).
    UpperFaceGrid UpperFaces;
};

/// GL copies of meshes, uploaded when first drawn and again when their Version() moved. Vertex
/// layout: position (3 floats), normal (3 floats), uv (2 floats), colour (4 bytes), 36 bytes; the
/// edge bands, where a mesh has them, in a buffer of their own (4 floats a vertex).
class GlMeshCache {
public:
    static constexpr GLsizei Stride = 36;

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// Null for a null or empty mesh.
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
    /// Forgets meshes that are gone (called every few frames).
    void Collect();

    /// The attribute the edge bands go to.
    static constexpr GLuint BandAttribute = 10;

    /// Binds the vertex attributes 0..3 (and the edge bands') of the mesh to the current vertex array.
    static void BindVertexAttributes(const GlMesh& mesh);

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        std::uint64_t version = 0;
        GlMesh gl;
    };
    std::unordered_map<const Mesh*, Entry> meshes;
};

} // namespace Engine
