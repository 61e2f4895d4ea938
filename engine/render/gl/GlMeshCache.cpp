/*
 * Turns meshes into GL buffers and keeps them for as long as the meshes live. `Get` finds the
 * entry by the mesh's address and runs `Upload` when the version differs; `Upload` packs the
 * vertices, sorts the triangles and fills the buffers and the figures in `GlMesh`.
 * `BindVertexAttributes` then describes those buffers to the vertex array bound at the time, and
 * `Collect` drops entries whose mesh has expired. An upload unbinds the current vertex array, so
 * call `Get` before binding the one to draw with.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Engine {
namespace {

void Upload(GlMesh& gl, const Mesh& mesh) {
    const std::size_t n = mesh.VertexCount();
    std::vector<std::uint8_t> vertices(n * static_cast<std::size_t>(GlMeshCache::Stride));
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    const auto& colors = mesh.Colors();
    for (std::size_t i = 0; i < n; ++i) {
        // Defaults for streams whose length doesn't match the vertex count: a normal pointing up,
        // uv (0, 0) and, below, opaque white.
        float v[8] = {mesh.Positions()[i].x, mesh.Positions()[i].y, mesh.Positions()[i].z, 0, 1, 0, 0, 0};
        if (normals.size() == n) { v[3] = normals[i].x; v[4] = normals[i].y; v[5] = normals[i].z; }
        if (uvs.size() == n) { v[6] = uvs[i].x; v[7] = uvs[i].y; }
        std::uint8_t c[4] = {255, 255, 255, 255};
        if (colors.size() == n) {
            const Color& k = colors[i];
            const float channels[4] = {k.r, k.g, k.b, k.a};
            // Clamped first, because a value outside 0..1 would wrap in a byte. 0.5 gives 127.5,
            // stored as 128; 1.7 gives 255.
            for (int j = 0; j < 4; ++j)
                c[j] = static_cast<std::uint8_t>(std::lround(std::clamp(channels[j], 0.0f, 1.0f) * 255.0f));
        }
        std::uint8_t* out = vertices.data() + i * static_cast<std::size_t>(GlMeshCache::Stride);
        // 32 bytes of floats, then 4 of colour: exactly the 36 of `Stride`, at the offsets
        // `BindVertexAttributes` names.
        std::memcpy(out, v, sizeof v);
        std::memcpy(out + sizeof v, c, sizeof c);
    }

    // Upward-facing triangles first: a covered tile draws only those.
    const auto& indices = mesh.Indices();
    std::vector<std::uint32_t> upper, rest;
    const auto& positions = mesh.Positions();
    float longest2 = 0.0f;
    // One or two indices left over at the end are ignored: with 8 indices the loop takes t = 0 and
    // 3 and stops.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A triangle naming a vertex that doesn't exist is dropped whole, so it reaches neither
        // the index buffer nor the longest edge.
        if (a >= n || b >= n || c >= n) continue;
        const glm::vec3 ab = positions[b] - positions[a], bc = positions[c] - positions[b], ca = positions[a] - positions[c];
        // Squared lengths are enough to compare; the one square root comes after the loop.
        longest2 = std::max({longest2, glm::dot(ab, ab), glm::dot(bc, bc), glm::dot(ca, ca)});
        // The vertex normals say which way a face looks, whatever the winding.
        bool up = false;
        if (normals.size() == n) {
            const glm::vec3 sum = normals[a] + normals[b] + normals[c];
            const float length = glm::length(sum);
            // Up means the averaged normal is less than 60 degrees from vertical. A sum along (1,
            // 1, 0) gives 0.71 and counts; one along (2, 1, 0) gives 0.45 and doesn't. Normals
            // that cancel out go to `rest`, and the length test avoids dividing by zero. Without
            // normals, every face goes to `rest`.
            up = length > 0.0f && sum.y / length > 0.5f;
        }
        auto& target = up ? upper : rest;
        target.insert(target.end(), {a, b, c});
    }
    gl.LongestEdge = std::sqrt(longest2);
    // Must be taken before `rest` is appended, while `upper` holds upward faces alone. With 4
    // upward triangles and 8 others this is 12 and `IndexCount` becomes 36.
    gl.UpperIndexCount = static_cast<GLsizei>(upper.size());
    if (upper.size() / 3 >= UpperFaceGrid::MinFaces)
        gl.UpperFaces.Build(mesh.Positions(), upper.data(), upper.size() / 3);
    else
        gl.UpperFaces.Clear();
    upper.insert(upper.end(), rest.begin(), rest.end());
    gl.IndexCount = static_cast<GLsizei>(upper.size());

    // Buffer names survive a new version of the mesh; only their contents are replaced.
    if (!gl.VertexBuffer) glGenBuffers(1, &gl.VertexBuffer);
    if (!gl.IndexBuffer) glGenBuffers(1, &gl.IndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl.VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array state: bind it with no array bound.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(upper.size() * sizeof(std::uint32_t)), upper.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const auto& bands = mesh.EdgeBands();
    if (bands.size() == n && mesh.EdgeBandStyle().Width > 0.0f) {
        if (!gl.BandBuffer) glGenBuffers(1, &gl.BandBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gl.BandBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bands.size() * sizeof(glm::vec4)), bands.data(), GL_STATIC_DRAW);
        gl.Band = mesh.EdgeBandStyle();
    } else {
        // A mesh can lose its bands between versions. The zero name tells `BindVertexAttributes`
        // to switch the attribute off; deleting name 0 does nothing.
        glDeleteBuffers(1, &gl.BandBuffer);
        gl.BandBuffer = 0;
        gl.Band = {};
    }
    Bounds bounds;
    if (n > 0) {
        // Starts from a real vertex, so the box doesn't stretch to the origin for a mesh that lies
        // away from it.
        bounds = {mesh.Positions()[0], mesh.Positions()[0]};
        for (const glm::vec3& p : mesh.Positions()) bounds.Encapsulate(p);
    }
    gl.Bounds = bounds;
}

} // namespace

// Deletes GL names, so the context must still be current when the cache goes.
GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : meshes) {
        glDeleteBuffers(1, &entry.gl.VertexBuffer);
        glDeleteBuffers(1, &entry.gl.IndexBuffer);
        glDeleteBuffers(1, &entry.gl.BandBuffer);
    }
}

// The pointer stays good while other meshes are added, since map elements don't move, but ends
// when `Collect` erases the entry.
const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->Indices().empty() || mesh->VertexCount() == 0) return nullptr;
    Entry& entry = meshes[mesh.get()];
    // A new mesh can be allocated at the address of one that is gone. The weak pointer tells them
    // apart, and version 0 makes any nonzero version upload again into the old entry's buffers.
    if (entry.source.lock() != mesh) {
        entry.source = mesh;
        entry.version = 0;
    }
    if (entry.version != mesh->Version()) {
        Upload(entry.gl, *mesh);
        entry.version = mesh->Version();
    }
    return &entry.gl;
}

void GlMeshCache::Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteBuffers(1, &it->second.gl.VertexBuffer);
            glDeleteBuffers(1, &it->second.gl.IndexBuffer);
            glDeleteBuffers(1, &it->second.gl.BandBuffer);
            // `erase` gives the next entry, so the iterator only advances by hand when nothing was
            // removed.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::BindVertexAttributes(const GlMesh& mesh) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.VertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(24));
    glEnableVertexAttribArray(3);
    // Normalized: the shader sees bytes 0..255 as 0..1.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride, reinterpret_cast<const void*>(32));
    if (mesh.BandBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, mesh.BandBuffer);
        glEnableVertexAttribArray(BandAttribute);
        glVertexAttribPointer(BandAttribute, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        glDisableVertexAttribArray(BandAttribute);
    }
    // Recorded in the bound vertex array, unlike the array buffer binding, which each attribute
    // pointer captures when it is set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.IndexBuffer);
}

} // namespace Engine
