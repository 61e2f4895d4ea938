/*
 * Builds meshes out of simple solids, kept as parallel vertex arrays and a triangle list. Each
 * solid works out its corners in its own space, Place carries them over, Vertex stores them and
 * Face adds triangles wound to match an outward direction. Flat faces go through Polygon, which
 * gives them vertices of their own and so hard edges, while smooth solids share vertices between
 * neighbouring faces. Once a kit holds a banded polygon, its edge bands must stay as long as its
 * positions. Add merges one kit into another, and Build copies the arrays into a mesh.
 */
#include "game/content/MeshKit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

namespace Quorvane::Content {

namespace {

/// What a vertex off every banded edge carries: no edge within any band's reach.
const glm::vec4 NoEdgeBand(0.0f, 1.0f, 0.0f, 1e9f);

/// The polygon's own normal (Newell's method), turned to agree with `hint`.
glm::vec3 PolygonNormal(const std::vector<glm::vec3>& corners, const glm::vec3& hint) {
    // Summing over all edges, the closing one included, still works when the first three corners
    // lie on one line, where a single cross product would fail.
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3& a = corners[i];
        const glm::vec3& b = corners[(i + 1) % corners.size()];
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    const float length = glm::length(n);
    // Corners that enclose no area have no normal, so the hint stands in, or straight up when the
    // hint is zero too.
    if (length < 1e-12f) return glm::length(hint) > 0.0f ? glm::normalize(hint) : glm::vec3(0, 1, 0);
    n /= length;
    return glm::dot(n, hint) < 0.0f ? -n : n;
}

}  // namespace

Engine::Color Shade(const Engine::Color& color, float amount) {
    const Engine::Color target = amount >= 0.0f ? Engine::Color::White() : Engine::Color::Black();
    Engine::Color shaded = Engine::Color::Lerp(color, target, std::abs(amount));
    // The mix above blends alpha as well, so the colour's own is put back.
    shaded.a = color.a;
    return shaded;
}

std::uint32_t MeshKit::Vertex(const glm::vec3& p, const glm::vec3& n, const Engine::Color& color, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    colors.push_back(color);
    uvs.push_back(uv);
    // Without bands the array stays empty. With them each new vertex starts with no band, and
    // BandedPolygon or Add overwrites the entry afterwards.
    if (banded) edgeBands.push_back(NoEdgeBand);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

// Takes vertices already stored. The order of a, b and c doesn't matter, since the winding is
// chosen so that the triangle's cross product points along `outward`; only that direction's sign
// counts, not its length.
void MeshKit::Face(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
    const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // Slivers (a cone's tip, a pole) draw nothing.
    if (glm::dot(n, n) < 1e-14f) return;
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// Corners may run either way round. Those without a UV get the middle of the texture.
void MeshKit::Polygon(const std::vector<glm::vec3>& corners, const glm::vec3& outward, const Engine::Color& color,
                      const std::vector<glm::vec2>& cornerUvs) {
    if (corners.size() < 3) return;
    const glm::vec3 n = PolygonNormal(corners, outward);
    const auto first = static_cast<std::uint32_t>(positions.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        Vertex(corners[i], n, color, i < cornerUvs.size() ? cornerUvs[i] : glm::vec2(0.5f));
    // A fan from the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4). The outline
    // must therefore be convex, or at least wholly visible from its first corner.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) Face(first, first + i, first + i + 1, n);
}

// Splits the polygon into one triangle per edge, meeting at the middle. Each has its own three
// vertices because the band's direction differs from edge to edge. The stored distance falls from
// the middle's depth to 0 at the edge, so interpolation gives each point its true distance to that
// edge.
void MeshKit::BandedPolygon(const std::vector<glm::vec3>& corners, const glm::vec3& outward, const Engine::Color& color,
                            const glm::vec2& uv, const Engine::EdgeBand& band, float drop) {
    if (corners.size() < 3) return;
    const glm::vec3 n = PolygonNormal(corners, outward);
    glm::vec3 middle(0.0f);
    for (const glm::vec3& c : corners) middle += c;
    middle /= static_cast<float>(corners.size());
    // The vertices made so far get no band.
    if (!banded) edgeBands.assign(positions.size(), NoEdgeBand);
    banded = true;
    // A kit has one band style for the whole mesh, so the latest one set applies to earlier
    // polygons too.
    edgeBandStyle = band;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3& a = corners[i];
        const glm::vec3& b = corners[(i + 1) % corners.size()];
        // Out from the middle across this edge, in the polygon's plane.
        const glm::vec3 along = glm::normalize(b - a);
        glm::vec3 out = glm::normalize(glm::cross(n, along));
        // The cross product's side depends on the way round the corners run; the middle tells
        // which side is out.
        if (glm::dot(out, a - middle) < 0.0f) out = -out;
        const float depth = glm::dot(a - middle, out);
        // An edge in line with the middle would give a triangle without area.
        if (depth <= 1e-6f) continue;
        // The direction leans from the normal towards the outside as `drop` grows; with a drop of
        // 0 it is the normal itself. The last component is the distance, 0 on the edge.
        const glm::vec4 atEdge(glm::normalize(out * drop + n * band.Width), 0.0f);
        const auto first = static_cast<std::uint32_t>(positions.size());
        Vertex(middle, n, color, uv);
        Vertex(a, n, color, uv);
        Vertex(b, n, color, uv);
        // In a square 2 across, the middle lies 1 from each edge, so a point halfway out
        // interpolates to 0.5.
        edgeBands[first] = {glm::vec3(atEdge), depth};
        edgeBands[first + 1] = atEdge;
        edgeBands[first + 2] = atEdge;
        Face(first, first + 1, first + 2, n);
    }
}

void MeshKit::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward,
                       const Engine::Color& color) {
    Polygon({a, b, c}, outward, color);
}

// The box is a side outline in z and y, extruded along x and centred on the place.
void MeshKit::Box(const Place& place, const glm::vec3& size, const Engine::Color& color, float chamfer) {
    const glm::vec3 h = size * 0.5f;
    // Stays under half the shortest side, so opposite cuts never meet: a box 1 x 1 x 0.2 gets at
    // most 0.09.
    const float c = std::clamp(chamfer, 0.0f, 0.45f * std::min({size.x, size.y, size.z}));
    std::vector<glm::vec2> profile;
    if (c <= 0.0f) {
        profile = {{-h.z, -h.y}, {h.z, -h.y}, {h.z, h.y}, {-h.z, h.y}};
    } else {
        // Cutting the outline's corners bevels the four edges along x; Extrude bevels the edges
        // around the two ends with the same c.
        profile = {{-h.z + c, -h.y}, {h.z - c, -h.y}, {h.z, -h.y + c}, {h.z, h.y - c},
                   {h.z - c, h.y},   {-h.z + c, h.y}, {-h.z, h.y - c}, {-h.z, -h.y + c}};
    }
    Extrude(place, profile, size.x, color, c);
}

// The profile's x becomes z, its y stays y, and the width runs along x, half to each side. The
// ends are drawn as fans by Polygon, so the profile must suit one. Without `side` they take the
// main colour.
void MeshKit::Extrude(const Place& place, const std::vector<glm::vec2>& profile, float width, const Engine::Color& color,
                      float chamfer, const Engine::Color* side) {
    const std::size_t n = profile.size();
    if (n < 3) return;
    // Which way round the profile goes decides which side of an edge is outside.
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& a = profile[i];
        const glm::vec2& b = profile[(i + 1) % n];
        // Sums to twice the signed area, positive when the profile runs counter-clockwise.
        area += a.x * b.y - b.x * a.y;
    }
    const float turn = area >= 0.0f ? 1.0f : -1.0f;
    std::vector<glm::vec2> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 d = profile[(i + 1) % n] - profile[i];
        const float length = glm::length(d);
        // A quarter turn of the edge: on a counter-clockwise profile the bottom edge (1,0) gets
        // (0,-1), which points out. A repeated corner has an edge of no length and gets a zero
        // normal.
        edgeNormal[i] = length > 0.0f ? glm::vec2(d.y, -d.x) * (turn / length) : glm::vec2(0.0f);
    }
    // Below half the width, so `inner` stays positive and the walls keep some breadth.
    const float c = std::clamp(chamfer, 0.0f, 0.45f * width);
    // The flat sides are the profile pulled in by the chamfer (mitred at each corner).
    std::vector<glm::vec2> inset(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = edgeNormal[(i + n - 1) % n];
        const glm::vec2 b = edgeNormal[i];
        const float k = 1.0f + glm::dot(a, b);
        // Moves the corner in until it lies c from both edges. With normals (0,-1) and (1,0) and c
        // = 0.1, corner (1,0) goes to (0.9,0.1). Where the outline folds back on itself k nears 0
        // and the mitre would shoot off, so the corner stays.
        inset[i] = profile[i] - (k > 1e-3f ? (a + b) * (c / k) : glm::vec2(0.0f));
    }
    const float outer = width * 0.5f;
    const float inner = outer - c;
    const auto at = [&place](const glm::vec2& p, float x) { return place.Point({x, p.y, p.x}); };
    const auto toWorld = [&place](const glm::vec3& v) { return place.Normal(v); };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const glm::vec3 out = toWorld({0.0f, edgeNormal[i].y, edgeNormal[i].x});
        Polygon({at(profile[i], -inner), at(profile[j], -inner), at(profile[j], inner), at(profile[i], inner)}, out, color);
        // Without a chamfer `inner` equals `outer`, and the walls already reach the ends.
        if (c <= 0.0f) continue;
        for (float s : {-1.0f, 1.0f}) {
            // The bevel goes in by c and along by c, so its direction leans equally to the side
            // and outwards.
            const glm::vec3 slant = toWorld({s, edgeNormal[i].y, edgeNormal[i].x});
            Polygon({at(profile[i], s * inner), at(profile[j], s * inner), at(inset[j], s * outer), at(inset[i], s * outer)},
                    slant, color);
        }
    }
    for (float s : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> cap;
        for (const glm::vec2& p : inset) cap.push_back(at(p, s * outer));
        Polygon(cap, toWorld({s, 0.0f, 0.0f}), side ? *side : color);
    }
}

// Radii may differ per axis, which makes an ellipsoid. Flat gives each cell its own facet; smooth
// shares a grid of vertices.
void MeshKit::Sphere(const Place& place, const glm::vec3& radii, const Engine::Color& color, int longitudeSegments,
                     int latitudeSegments, bool flat) {
    const int lon = std::max(longitudeSegments, 3);
    const int lat = std::max(latitudeSegments, 2);
    // Row 0 is the top pole and row `lat` the bottom one; j goes round the y axis.
    const auto point = [&](int i, int j) {
        const float theta = Engine::Mathf::Pi * static_cast<float>(i) / static_cast<float>(lat);
        const float phi = 2.0f * Engine::Mathf::Pi * static_cast<float>(j) / static_cast<float>(lon);
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    if (flat) {
        for (int i = 0; i < lat; ++i)
            for (int j = 0; j < lon; ++j) {
                std::vector<glm::vec3> quad;
                for (auto [a, b] : {std::pair{i, j}, std::pair{i, j + 1}, std::pair{i + 1, j + 1}, std::pair{i + 1, j}})
                    quad.push_back(place.Point(point(a, b) * radii));
                // Drop the doubled corner at a pole, so the face stays one flat triangle.
                if (i == 0) quad.erase(quad.begin() + 1);
                else if (i == lat - 1) quad.erase(quad.begin() + 2);
                glm::vec3 middle(0.0f);
                for (const glm::vec3& p : quad) middle += p;
                middle /= static_cast<float>(quad.size());
                Polygon(quad, middle - place.Position, color);
            }
        return;
    }
    const auto first = static_cast<std::uint32_t>(positions.size());
    // The last column repeats the first one's positions, so cells can use j + 1 without wrapping
    // and each row is lon + 1 long.
    for (int i = 0; i <= lat; ++i)
        for (int j = 0; j <= lon; ++j) {
            const glm::vec3 unit = point(i, j);
            // An ellipsoid's normal is the unit point divided by the radii, not multiplied: with
            // radii (2,1,1) it leans towards y, where the surface is flatter. The radii must not
            // be zero.
            Vertex(place.Point(unit * radii), place.Normal(unit / radii), color);
        }
    const auto index = [&](int i, int j) { return first + static_cast<std::uint32_t>(i * (lon + 1) + j); };
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            const std::uint32_t a = index(i, j), b = index(i, j + 1), c = index(i + 1, j + 1), d = index(i + 1, j);
            // Four times the offset of the cell's middle from the centre; Face needs only the
            // direction. At a pole one of the two triangles has a doubled corner and Face drops
            // it.
            const glm::vec3 out = positions[a] + positions[b] + positions[c] + positions[d] - 4.0f * place.Position;
            Face(a, b, c, out);
            Face(a, c, d, out);
        }
}

// Stands on the place's origin and rises along y, unlike Box and Sphere, which are centred on it.
// A radius of 0 at one end makes a cone.
void MeshKit::Cylinder(const Place& place, float bottomRadius, float topRadius, float height, const Engine::Color& color,
                       int segments, bool flat, bool caps) {
    const int n = std::max(segments, 3);
    const auto ring = [&](int j) {
        const float phi = 2.0f * Engine::Mathf::Pi * static_cast<float>(j) / static_cast<float>(n);
        return glm::vec2(std::cos(phi), std::sin(phi));
    };
    // The normal's upward part, square to the side: bottom 1, top 0 and height 2 give 0.5, and (1,
    // 0.5) is perpendicular to the side's (-1, 2).
    const float slope = height > 0.0f ? (bottomRadius - topRadius) / height : 0.0f;
    const glm::vec3 axisPoint = place.Point({0.0f, height * 0.5f, 0.0f});
    for (int j = 0; j < n; ++j) {
        const glm::vec2 a = ring(j), b = ring(j + 1);
        const glm::vec3 b0 = place.Point({a.x * bottomRadius, 0.0f, a.y * bottomRadius});
        const glm::vec3 b1 = place.Point({b.x * bottomRadius, 0.0f, b.y * bottomRadius});
        const glm::vec3 t0 = place.Point({a.x * topRadius, height, a.y * topRadius});
        const glm::vec3 t1 = place.Point({b.x * topRadius, height, b.y * topRadius});
        const glm::vec3 out = (b0 + b1 + t0 + t1) * 0.25f - axisPoint;
        if (flat) {
            // An end of radius 0 merges two corners, so only three are passed on.
            if (topRadius <= 0.0f) Polygon({b0, b1, t0}, out, color);
            else if (bottomRadius <= 0.0f) Polygon({b0, t1, t0}, out, color);
            else Polygon({b0, b1, t1, t0}, out, color);
            continue;
        }
        const auto normal = [&](const glm::vec2& r) { return place.Normal({r.x, slope, r.y}); };
        const glm::vec2 mid = glm::normalize(a + b);
        const std::uint32_t vb0 = Vertex(b0, normal(a), color), vb1 = Vertex(b1, normal(b), color);
        // At the tip all directions meet, so each facet uses its own middle direction there.
        const std::uint32_t vt0 = Vertex(t0, normal(topRadius > 0.0f ? a : mid), color);
        const std::uint32_t vt1 = Vertex(t1, normal(topRadius > 0.0f ? b : mid), color);
        // A cone's tip (or an upturned cone's point) leaves one of the two triangles a sliver.
        Face(vb0, vt0, vt1, out);
        Face(vb0, vt1, vb1, out);
    }
    if (!caps) return;
    // Caps get their own vertices, which keeps the rim sharp; an end of radius 0 has none.
    for (auto [y, r, up] : {std::tuple{0.0f, bottomRadius, -1.0f}, std::tuple{height, topRadius, 1.0f}}) {
        if (r <= 0.0f) continue;
        std::vector<glm::vec3> cap;
        for (int j = 0; j < n; ++j) cap.push_back(place.Point({ring(j).x * r, y, ring(j).y * r}));
        Polygon(cap, place.Normal({0.0f, up, 0.0f}), color);
    }
}

// Lies flat around the place's y axis; the ring radius reaches to the middle of the tube.
void MeshKit::Torus(const Place& place, float ringRadius, float tubeRadius, const Engine::Color& color, int ringSegments,
                    int tubeSegments) {
    const int u = std::max(ringSegments, 3);
    const int v = std::max(tubeSegments, 3);
    const auto first = static_cast<std::uint32_t>(positions.size());
    // The first row and column are repeated at the end, so the index arithmetic below needs no
    // wrapping.
    for (int i = 0; i <= u; ++i) {
        const float a = 2.0f * Engine::Mathf::Pi * static_cast<float>(i) / static_cast<float>(u);
        const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        for (int j = 0; j <= v; ++j) {
            const float b = 2.0f * Engine::Mathf::Pi * static_cast<float>(j) / static_cast<float>(v);
            // With ring 3 and tube 1, b = 0 gives the outermost point at 4 and half a turn gives
            // the innermost at 2.
            const glm::vec3 n = out * std::cos(b) + glm::vec3(0.0f, std::sin(b), 0.0f);
            Vertex(place.Point(out * ringRadius + n * tubeRadius), place.Normal(n), color);
        }
    }
    const auto index = [&](int i, int j) { return first + static_cast<std::uint32_t>(i * (v + 1) + j); };
    for (int i = 0; i < u; ++i)
        for (int j = 0; j < v; ++j) {
            const std::uint32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            // The vertex normals serve as the hint because on the inner side of the ring the
            // surface faces the centre, so the offset from it would point the wrong way.
            const glm::vec3 outward = normals[a] + normals[b] + normals[c] + normals[d];
            Face(a, b, c, outward);
            Face(a, c, d, outward);
        }
}

// Each stretch is an open cylinder, and spheres of the same radius fill the gaps at the bends.
// Without round ends the tube stays open at both ends.
void MeshKit::Tube(const std::vector<glm::vec3>& points, float radius, const Engine::Color& color, int segments,
                   bool roundEnds) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 d = points[i + 1] - points[i];
        const float length = glm::length(d);
        // A repeated point has no direction to turn the cylinder to.
        if (length <= 0.0f) continue;
        const glm::quat turn = Engine::Rotation::FromToRotation(glm::vec3(0, 1, 0), d / length);
        Cylinder(Place(points[i], turn), radius, radius, length, color, segments, false, false);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool end = i == 0 || i + 1 == points.size();
        if (end && !roundEnds) continue;
        Sphere(Place(points[i]), glm::vec3(radius), color, segments, std::max(segments / 2, 3));
    }
}

// `other` must be a different kit: the loop runs up to its vertex count while this one grows.
void MeshKit::Add(const MeshKit& other, const Place& place) {
    // Taken before anything is appended, as it shifts the other kit's indices to where its
    // vertices land.
    const auto first = static_cast<std::uint32_t>(positions.size());
    if (other.banded) {
        // Vertices already here need entries first, or the bands added next would sit at the wrong
        // indices.
        if (!banded) edgeBands.assign(positions.size(), NoEdgeBand);
        banded = true;
        edgeBandStyle = other.edgeBandStyle;
    }
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        const std::uint32_t v =
            Vertex(place.Point(other.positions[i]), place.Normal(other.normals[i]), other.colors[i], other.uvs[i]);
        // The distance to the edge is kept as it is: the band is as wide as the style says, so
        // only unscaled parts keep it true.
        if (other.banded) {
            const glm::vec4& band = other.edgeBands[i];
            // The no-band marker is copied unturned; a real band's direction turns with the
            // normals.
            edgeBands[v] = band.w >= NoEdgeBand.w ? NoEdgeBand : glm::vec4(place.Normal(glm::vec3(band)), band.w);
        }
    }
    // A mirroring scale turns the winding inside out: put it back.
    const bool mirrored = place.Scale.x * place.Scale.y * place.Scale.z < 0.0f;
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const std::uint32_t a = first + other.indices[t];
        std::uint32_t b = first + other.indices[t + 1];
        std::uint32_t c = first + other.indices[t + 2];
        if (mirrored) std::swap(b, c);
        // Bypasses Face, since these triangles were already wound and filtered in their own kit.
        indices.insert(indices.end(), {a, b, c});
    }
}

// Leaves the kit unchanged, so more can be added and another mesh built. Bounds come last because
// they depend on the positions.
std::shared_ptr<Engine::Mesh> MeshKit::Build(std::string name) const {
    auto mesh = std::make_shared<Engine::Mesh>(std::move(name));
    mesh->SetPositions(positions);
    mesh->SetNormals(normals);
    mesh->SetUvs(uvs);
    mesh->SetColors(colors);
    mesh->SetIndices(indices);
    if (banded) mesh->SetEdgeBands(edgeBands, edgeBandStyle);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Quorvane::Content
