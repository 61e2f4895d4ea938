#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace Quorvane::Content {

/// Where a part goes in the mesh being built: moved, turned and scaled from the part's own space
/// (applied in that order: scale, then rotation, then position).
struct Place {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};

    Place() = default;
    Place(const glm::vec3& position) : Position(position) {}
    Place(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale = glm::vec3(1.0f))
        : Position(position), Rotation(rotation), Scale(scale) {}

    glm::vec3 Point(const glm::vec3& p) const { return Position + Rotation * (p * Scale); }
    glm::vec3 Normal(const glm::vec3& n) const { return glm::normalize(Rotation * (n / Scale)); }
};

/// Builds one mesh out of many coloured parts, so that a whole model (a car's body, a scenery)
/// draws in one call. Every part carries its colour in the vertices; the material stays white.
/// Faces are flat (their own vertices, one normal) unless a part says it is smooth. Texture
/// coordinates are (0.5, 0.5) unless given, so any texture's middle shows.
class MeshKit {
public:
    /// A flat polygon (corners in order around it, either way round), facing `outward`.
    void Polygon(const std::vector<glm::vec3>& corners, const glm::vec3& outward, const Engine::Color& color,
                 const std::vector<glm::vec2>& uvs = {});
    /// A flat convex polygon that looks bevelled along its edges without the bevel's thin faces: a
    /// fan of triangles from its middle, each banded along its outer edge (see
    /// `Engine::Mesh::SetEdgeBands`) as if the edge were cut `band.Width` in and `drop` down. Every
    /// banded polygon of a kit shares the last one's band.
    void BandedPolygon(const std::vector<glm::vec3>& corners, const glm::vec3& outward, const Engine::Color& color,
                       const glm::vec2& uv, const Engine::EdgeBand& band, float drop);
    /// A triangle of one colour; its front faces `outward`.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward,
                  const Engine::Color& color);

    /// A box of `size` around `place`, its edges cut by `chamfer` (0: sharp).
    void Box(const Place& place, const glm::vec3& size, const Engine::Color& color, float chamfer = 0.0f);
    /// A convex side profile (points in the zy plane, as x = z and y = y, in order around it)
    /// extruded `width` along x and centred on x = 0, its side edges cut by `chamfer`. `side`
    /// colours the two flat sides (defaults to `color`).
    void Extrude(const Place& place, const std::vector<glm::vec2>& profile, float width, const Engine::Color& color,
                 float chamfer = 0.0f, const Engine::Color* side = nullptr);
    /// An ellipsoid with radii `radii`; smooth, or faceted when `flat`.
    void Sphere(const Place& place, const glm::vec3& radii, const Engine::Color& color, int longitudeSegments = 12,
                int latitudeSegments = 8, bool flat = false);
    /// A cylinder along its local y from y = 0 to y = `height`, radii at the bottom and top (a cone
    /// when the top is 0); smooth sides unless `flat`; caps where the radius is not 0.
    void Cylinder(const Place& place, float bottomRadius, float topRadius, float height, const Engine::Color& color,
                  int segments = 12, bool flat = false, bool caps = true);
    /// A ring around its local y axis: `ringRadius` to the tube's middle, tube `tubeRadius`.
    void Torus(const Place& place, float ringRadius, float tubeRadius, const Engine::Color& color, int ringSegments = 16,
               int tubeSegments = 8);
    /// A tube of `radius` through `points` (a bent bar, an antler), round joints, open ends capped
    /// by small spheres when `roundEnds`.
    void Tube(const std::vector<glm::vec3>& points, float radius, const Engine::Color& color, int segments = 6,
              bool roundEnds = true);
    /// Another kit's triangles, moved to `place`.
    void Add(const MeshKit& other, const Place& place = Place());

    std::size_t TriangleCount() const { return indices.size() / 3; }
    std::size_t VertexCount() const { return positions.size(); }
    /// The mesh made so far (the kit keeps its parts).
    std::shared_ptr<Engine::Mesh> Build(std::string name) const;

private:
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const Engine::Color& color,
                         const glm::vec2& uv = glm::vec2(0.5f));
    /// Adds the triangle a, b, c with its front towards `outward`.
    void Face(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward);

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Engine::Color> colors;
    std::vector<std::uint32_t> indices;
    /// One per vertex once a banded polygon is in (the others lie too far from any edge to show it).
    bool banded = false;
    std::vector<glm::vec4> edgeBands;
    Engine::EdgeBand edgeBandStyle;
};

/// Shades `color` lighter (amount > 0, towards white) or darker (amount < 0, towards black).
Engine::Color Shade(const Engine::Color& color, float amount);

}  // namespace Quorvane::Content
