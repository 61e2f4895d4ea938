/*
 * Stores a mesh's arrays, derives normals and bounds from them, and checks that they agree. Each
 * setter replaces one array without comparing it to the others, so sizes may differ while a mesh
 * is being filled; Validate reports that. Setters leave normals and bounds as they were, so
 * recalculate after changing positions, and normals after changing indices too.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace Engine {

Mesh::Mesh(std::string meshName) : name(std::move(meshName)) {}

void Mesh::SetPositions(std::vector<glm::vec3> values) {
    positions = std::move(values);
    ++version;
}

void Mesh::SetNormals(std::vector<glm::vec3> values) {
    normals = std::move(values);
    ++version;
}

void Mesh::SetUvs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    ++version;
}

void Mesh::SetColors(std::vector<Color> values) {
    colors = std::move(values);
    ++version;
}

void Mesh::SetIndices(std::vector<std::uint32_t> values) {
    indices = std::move(values);
    ++version;
}

void Mesh::SetEdgeBands(std::vector<glm::vec4> values, EdgeBand style) {
    edgeBands = std::move(values);
    edgeBandStyle = style;
    ++version;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    // Stops before an incomplete last triangle: with 7 indices, only the first 6 are used.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // A triangle with an index past the positions is skipped, as reading it would leave the
        // array.
        if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
        // Clockwise front faces: (b - a) x (c - a) points out of the front. Its length is twice
        // the triangle's area, which weights big faces more.
        const glm::vec3 n = glm::cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
        normals[i0] += n;
        normals[i1] += n;
        normals[i2] += n;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex in no triangle, or only in ones without area, has a sum near zero; it gets +y
        // instead of a division by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    ++version;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
    } else {
        // Starts from a real vertex because the default box would pull in the origin: a lone point
        // at (5, 5, 5) would give a box from 0 to 5.
        bounds = {positions.front(), positions.front()};
        for (const glm::vec3& p : positions) bounds.Encapsulate(p);
    }
    ++version;
}

bool Mesh::Validate() const {
    const std::size_t n = positions.size();
    // The position count is the reference; an empty array means the attribute is absent.
    auto fits = [n](std::size_t count) { return count == 0 || count == n; };
    if (!fits(normals.size()) || !fits(uvs.size()) || !fits(colors.size()) || !fits(edgeBands.size())) {
        Log::Error("Mesh \"{}\": {} vertices but {} normals, {} uvs, {} colours, {} edge bands", name, n, normals.size(),
                   uvs.size(), colors.size(), edgeBands.size());
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh \"{}\": {} indices is not a whole number of triangles", name, indices.size());
        return false;
    }
    for (std::uint32_t i : indices)
        if (i >= n) {
            Log::Error("Mesh \"{}\": index {} out of range ({} vertices)", name, i, n);
            return false;
        }
    return true;
}

} // namespace Engine
