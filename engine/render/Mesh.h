#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"

namespace Engine {

/// How a mesh's faces show the band along their outer edges (see `Mesh::SetEdgeBands`).
struct EdgeBand {
    /// How far in from the edge the band reaches, in the mesh's own units (0: no band).
    float Width = 0.0f;
    /// The band reads the texture this far from the face's own texture coordinates.
    glm::vec2 UvShift{0.0f};
};

/// Triangles in the object's own space, with per-vertex normals, texture coordinates and
/// (optional) colours. Front faces wind clockwise seen from outside (the left-handed world's
/// convention; the backend culls counter-clockwise faces). Every change bumps `Version()`, so a
/// backend uploads it again only after a change.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    const std::vector<glm::vec3>& Positions() const { return positions; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<glm::vec2>& Uvs() const { return uvs; }
    /// Empty, or one per vertex.
    const std::vector<Color>& Colors() const { return colors; }
    /// Three per triangle, into the vertex arrays.
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    /// Empty, or one per vertex: the normal of the band along the edge of the vertex's face (xyz)
    /// and the vertex's distance from that edge (w).
    const std::vector<glm::vec4>& EdgeBands() const { return edgeBands; }
    const EdgeBand& EdgeBandStyle() const { return edgeBandStyle; }

    void SetPositions(std::vector<glm::vec3> values);
    void SetNormals(std::vector<glm::vec3> values);
    void SetUvs(std::vector<glm::vec2> values);
    void SetColors(std::vector<Color> values);
    void SetIndices(std::vector<std::uint32_t> values);
    /// A bevelled edge without the bevel's thin faces: the part of a face within `style.Width` of
    /// its edge (the distance interpolated from its corners' `w`) is coloured as a face along the
    /// band's normal would be, from the texture at its coordinates moved by `style.UvShift`. A
    /// face whose corners all lie further from the edge than the width shows no band. Only colour
    /// tables (see `Texture::SetColorTable`) are banded; a picture shows without the band.
    void SetEdgeBands(std::vector<glm::vec4> values, EdgeBand style);

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    /// Per-vertex normals from the triangles around each vertex (area-weighted). Vertices shared
    /// between faces come out smooth; give faces their own vertices for flat shading.
    void RecalculateNormals();
    /// Bounds from the positions (an empty box at the origin when there are none).
    void RecalculateBounds();
    const Engine::Bounds& Bounds() const { return bounds; }

    /// Checks that the arrays agree (normals, uvs, colours and edge bands empty or one per vertex; indices in
    /// range, a multiple of three). Logs what is wrong and returns false.
    bool Validate() const;

    /// Grows by one with every change.
    std::uint64_t Version() const { return version; }

    // ---- Builders (MeshBuilders.cpp). All are centred on the origin. ----
    /// A box of `size`, 24 vertices (flat faces).
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    /// A smooth sphere.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
    /// A cylinder along y with smooth sides and flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// A rectangle in the xy plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    /// A flat-shaded hexagonal prism along y: corners at `radius` from the axis, two of them on the
    /// ±z axis at zero rotation; `height` from bottom to top; the top edge chamfered inwards by
    /// `bevel` (0 for a sharp edge, clamped to the radius and height). Top-face texture
    /// coordinates are planar over the top (u along x, v along z).
    static std::shared_ptr<Mesh> HexagonPrism(float radius = 1.0f, float height = 0.5f, float bevel = 0.0f);

private:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec4> edgeBands;
    EdgeBand edgeBandStyle;
    Engine::Bounds bounds;
    std::uint64_t version = 1;
};

} // namespace Engine
