// The mesh builders declared in Mesh.h.

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace Engine {
namespace {

/// Collects vertices and triangles; triangles are wound so that their front faces the given
/// outward direction, whatever order the corners come in.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // The three vertex arrays grow together, so one index serves position, normal and uv alike;
    // add vertices only through here.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    // The cross product's length is twice the triangle's area and the test compares its square: a
    // right angle with legs of 1e-4 gives about 1e-16, the limit. Only the sign of the dot product
    // with `outward` counts, so that vector may have any length.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(n, n) < 1e-16f) return; // a pole's sliver: nothing to draw
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    /// A flat polygon with its own vertices (corners in order around it).
    void FlatPolygon(const std::vector<glm::vec3>& corners, const std::vector<glm::vec2>& cornerUvs, const glm::vec3& outward) {
        // The direction may come unnormalised, as HexagonPrism's chamfer normal does, but it must
        // not be zero.
        const glm::vec3 n = glm::normalize(outward);
        const std::uint32_t first = static_cast<std::uint32_t>(positions.size());
        for (std::size_t i = 0; i < corners.size(); ++i) Vertex(corners[i], n, cornerUvs[i]);
        // A fan from the first corner, so the polygon must be convex: four corners give (0,1,2)
        // and (0,2,3). Comparing `i + 1` with the size, rather than subtracting from the unsigned
        // size, keeps an empty list from wrapping round.
        for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) Triangle(first, first + i, first + i + 1, n);
    }

    // The arrays are moved from here, so this must be the last call on a MeshData.
    std::shared_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        mesh->RecalculateBounds();
        return mesh;
    }
};

} // namespace

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    MeshData d;
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 normal, up;
    };
    // Each `up` must be at right angles to its normal for the cross product to give a unit
    // `right`, hence the z axis for the two y faces.
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                          {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // Seen from outside: `right` to the right and `up` upwards, so uv (0,0) is bottom-left.
        const glm::vec3 right = glm::cross(f.normal, f.up);
        // Multiplying by h component by component picks the half size along each axis. For size
        // (2,4,6) the +x face has c = (1,0,0), r = (0,0,3) and u = (0,2,0), so opposite corners
        // are (1,-2,-3) and (1,2,3).
        const glm::vec3 c = f.normal * h;
        const glm::vec3 r = right * h;
        const glm::vec3 u = f.up * h;
        d.FlatPolygon({c - r - u, c - r + u, c + r + u, c + r - u}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, f.normal);
    }
    return d.Build("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    const int lon = std::max(longitudeSegments, 3);
    const int lat = std::max(latitudeSegments, 2);
    MeshData d;
    for (int i = 0; i <= lat; ++i) {
        const float theta = Mathf::Pi * static_cast<float>(i) / static_cast<float>(lat); // 0 at the top
        // `<=` repeats the first column at the end with u = 1; without it the last strip would run
        // its texture back from nearly 1 to 0.
        for (int j = 0; j <= lon; ++j) {
            const float phi = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(lon);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            d.Vertex(n * radius, n,
                     {static_cast<float>(j) / static_cast<float>(lon), 1.0f - static_cast<float>(i) / static_cast<float>(lat)});
        }
    }
    // A row holds lon + 1 vertices because of the repeated column: with lon = 4, at(1, 2) is 7.
    const auto at = [lon](int i, int j) { return static_cast<std::uint32_t>(i * (lon + 1) + j); };
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), e = at(i + 1, j);
            const glm::vec3 out = d.positions[a] + d.positions[b] + d.positions[c] + d.positions[e];
            // In the top row a and b are the same point, so this triangle is dropped; in the
            // bottom row c and e all but meet, which leaves the second one a sliver at most.
            d.Triangle(a, b, c, out);
            d.Triangle(a, c, e, out);
        }
    return d.Build("Sphere");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    const int n = std::max(segments, 3);
    const float top = height * 0.5f, bottom = -height * 0.5f;
    MeshData d;
    // Sides: two rings, the seam doubled so that u runs 0..1 around.
    for (int j = 0; j <= n; ++j) {
        const float phi = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(n);
        const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
        const float u = static_cast<float>(j) / static_cast<float>(n);
        d.Vertex(dir * radius + glm::vec3(0, bottom, 0), dir, {u, 0});
        d.Vertex(dir * radius + glm::vec3(0, top, 0), dir, {u, 1});
    }
    for (int j = 0; j < n; ++j) {
        // Each column added its bottom vertex, then its top one, from index 0 on: j = 2 uses 4, 5,
        // 6 and 7. The walls must therefore be added before the caps.
        const auto b0 = static_cast<std::uint32_t>(2 * j), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        const glm::vec3 out = d.normals[b0] + d.normals[b1];
        d.Triangle(b0, t0, t1, out);
        d.Triangle(b0, t1, b1, out);
    }
    // Caps.
    for (float y : {top, bottom}) {
        const glm::vec3 normal(0, y > 0 ? 1.0f : -1.0f, 0);
        // The caps have rim vertices of their own because their normals differ from the walls'.
        // Rim vertex j is centre + 1 + j, and the last repeats the first, so the triangles need no
        // wrap-round.
        const std::uint32_t centre = d.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        for (int j = 0; j <= n; ++j) {
            const float phi = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(n);
            const glm::vec2 c(std::cos(phi), std::sin(phi));
            d.Vertex({c.x * radius, y, c.y * radius}, normal, c * 0.5f + 0.5f);
        }
        for (int j = 0; j < n; ++j)
            d.Triangle(centre, centre + 1 + static_cast<std::uint32_t>(j), centre + 2 + static_cast<std::uint32_t>(j), normal);
    }
    return d.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    MeshData d;
    const float w = width * 0.5f, h = height * 0.5f;
    d.FlatPolygon({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 0, -1});
    return d.Build("Quad");
}

std::shared_ptr<Mesh> Mesh::HexagonPrism(float radius, float height, float bevel) {
    // The limit keeps topRadius from falling below zero and yEdge from sinking under yBottom.
    // Radius and height must not be negative, as std::clamp needs ordered bounds. Radius 1, height
    // 0.5 and bevel 0.1 give yEdge 0.15 and topRadius 0.9.
    const float b = std::clamp(bevel, 0.0f, std::min(radius, height));
    const float yTop = height * 0.5f, yBottom = -height * 0.5f, yEdge = yTop - b;
    const float topRadius = radius - b;
    // Corner k points along (sin 60k, 0, cos 60k): corner 0 on +z, corner 3 on -z.
    glm::vec3 dirs[6];
    for (int k = 0; k < 6; ++k) {
        const float a = Mathf::Deg2Rad * 60.0f * static_cast<float>(k);
        dirs[k] = {std::sin(a), 0.0f, std::cos(a)};
    }
    // Both caps divide by the full radius, so a bevelled top keeps the texture's scale and shows
    // less of it.
    const auto planar = [radius](const glm::vec3& p) {
        return glm::vec2(p.x / (2.0f * radius) + 0.5f, p.z / (2.0f * radius) + 0.5f);
    };
    MeshData d;

    std::vector<glm::vec3> top, bottom;
    std::vector<glm::vec2> topUv, bottomUv;
    for (int k = 0; k < 6; ++k) {
        top.push_back(dirs[k] * topRadius + glm::vec3(0, yTop, 0));
        topUv.push_back(planar(top.back()));
        bottom.push_back(dirs[k] * radius + glm::vec3(0, yBottom, 0));
        bottomUv.push_back(planar(bottom.back()));
    }
    d.FlatPolygon(top, topUv, {0, 1, 0});
    d.FlatPolygon(bottom, bottomUv, {0, -1, 0});

    for (int k = 0; k < 6; ++k) {
        const int m = (k + 1) % 6;
        const float u0 = static_cast<float>(k) / 6.0f, u1 = static_cast<float>(k + 1) / 6.0f;
        const glm::vec3 e0 = dirs[k] * radius + glm::vec3(0, yEdge, 0);
        const glm::vec3 e1 = dirs[m] * radius + glm::vec3(0, yEdge, 0);
        const glm::vec3 s0 = dirs[k] * radius + glm::vec3(0, yBottom, 0);
        const glm::vec3 s1 = dirs[m] * radius + glm::vec3(0, yBottom, 0);
        const glm::vec3 sideNormal = glm::normalize(dirs[k] + dirs[m]);
        // The wall's share of the height, (0.15 + 0.25) / 0.5 = 0.8 in the example above; the
        // chamfer takes v from there to 1.
        const float vEdge = height > 0.0f ? (yEdge - yBottom) / height : 1.0f;
        if (yEdge > yBottom) d.FlatPolygon({s0, e0, e1, s1}, {{u0, 0}, {u0, vEdge}, {u1, vEdge}, {u1, 0}}, sideNormal);
        if (b > 0.0f) {
            const glm::vec3 t0 = top[static_cast<std::size_t>(k)], t1 = top[static_cast<std::size_t>(m)];
            // The chamfer leans outwards and up; its true normal comes from its own corners.
            glm::vec3 n = glm::cross(t0 - e0, e1 - e0);
            // FlatPolygon uses n for both shading and winding, so an inward one would turn the
            // whole face round.
            if (glm::dot(n, sideNormal + glm::vec3(0, 1, 0)) < 0.0f) n = -n;
            d.FlatPolygon({e0, t0, t1, e1}, {{u0, vEdge}, {u0, 1}, {u1, 1}, {u1, vEdge}}, n);
        }
    }
    return d.Build("HexagonPrism");
}

} // namespace Engine
