// The kit's banded polygon: a fan whose corners carry how far they lie from the edge each
// triangle stands on, and the band's normal leaning out over that edge.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "game/content/MeshKit.h"

namespace Quorvane::Content {
namespace {

// Corners lie at 0, 60, up to 300 degrees around the origin in the plane y = 0. Since the centre
// is the origin, a corner's position is also its direction outwards, which the tests below rely
// on.
std::vector<glm::vec3> Hexagon(float radius) {
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * Engine::Mathf::Deg2Rad;
        corners.emplace_back(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    }
    return corners;
}

TEST(MeshKitTest, ABandedPolygonIsAFanWhoseCornersKnowTheirDistanceFromTheEdge) {
    MeshKit kit;
    Engine::EdgeBand band;
    band.Width = 0.1f;
    band.UvShift = {0.25f, 0.0f};
    // The drop equals the band's width, so the band slopes at 45 degrees; the expected normals
    // below depend on that.
    const float drop = 0.1f;
    kit.BandedPolygon(Hexagon(1.0f), {0, 1, 0}, Engine::Color::White(), {0.125f, 0.5f}, band, drop);
    const auto mesh = kit.Build("Banded");
    ASSERT_TRUE(mesh->Validate());
    EXPECT_EQ(mesh->TriangleCount(), 6u);
    EXPECT_FLOAT_EQ(mesh->EdgeBandStyle().Width, 0.1f);
    EXPECT_FLOAT_EQ(mesh->EdgeBandStyle().UvShift.x, 0.25f);
    // For corner radius 1 the distance from the middle to an edge is cos 30 degrees, about 0.866.
    const float apothem = std::cos(30.0f * Engine::Mathf::Deg2Rad);
    const auto& bands = mesh->EdgeBands();
    const auto& positions = mesh->Positions();
    ASSERT_EQ(bands.size(), positions.size());
    for (std::size_t t = 0; t < mesh->Indices().size(); t += 3) {
        int middles = 0;
        glm::vec3 edgeMiddle(0.0f);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh->Indices()[t + static_cast<std::size_t>(k)];
            // Each vertex has one entry: xyz is the band's unit normal and w the distance from the
            // edge.
            const glm::vec4& b = bands[v];
            if (glm::length(positions[v]) < 1e-5f) {
                ++middles;
                EXPECT_NEAR(b.w, apothem, 1e-5f) << "the middle lies an apothem from every edge";
            } else {
                EXPECT_NEAR(b.w, 0.0f, 1e-6f) << "a corner lies on the edge";
                // Half of each of the two corners adds up to the middle of the edge. This holds
                // only with exactly one middle vertex, hence the ASSERT after the loop.
                edgeMiddle += 0.5f * positions[v];
            }
            EXPECT_NEAR(glm::length(glm::vec3(b)), 1.0f, 1e-5f);
        }
        ASSERT_EQ(middles, 1);
        // The band's normal leans out over its own edge, as a cut 45 degrees down would face.
        const glm::vec3 normal = glm::vec3(bands[mesh->Indices()[t]]);
        const glm::vec3 out = glm::normalize(edgeMiddle);
        // The cosine of 45 degrees is the square root of 0.5, about 0.707, for both the outward
        // and the upward part.
        EXPECT_NEAR(glm::dot(normal, out), std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(normal.y, std::sqrt(0.5f), 1e-4f);
    }
}

TEST(MeshKitTest, PartsWithoutABandStayOutOfItWhenKitsAreJoined) {
    MeshKit plain;
    plain.Polygon(Hexagon(1.0f), {0, 1, 0}, Engine::Color::White());
    EXPECT_TRUE(plain.Build("Plain")->EdgeBands().empty()) << "a kit with no banded part carries no bands";

    MeshKit banded;
    banded.BandedPolygon(Hexagon(1.0f), {0, 1, 0}, Engine::Color::White(), {0.5f, 0.5f}, {0.1f, {0.0f, 0.0f}}, 0.1f);
    MeshKit joined;
    // The banded part is added between two plain ones, so vertices both before and after it have
    // to be given entries.
    joined.Add(plain);
    // Raising this part to y = 2 lets the loop below tell its vertices from the plain ones at y =
    // 0.
    joined.Add(banded, Place({0.0f, 2.0f, 0.0f}));
    joined.Polygon(Hexagon(0.5f), {0, 1, 0}, Engine::Color::White());
    const auto mesh = joined.Build("Joined");
    ASSERT_TRUE(mesh->Validate());
    const auto& bands = mesh->EdgeBands();
    ASSERT_EQ(bands.size(), mesh->VertexCount());
    int inBand = 0;
    for (std::size_t v = 0; v < bands.size(); ++v) {
        const bool fromBanded = std::abs(mesh->Positions()[v].y - 2.0f) < 1e-5f;
        if (fromBanded) {
            EXPECT_LT(bands[v].w, 1.0f);
            ++inBand;
        } else {
            // A distance this large is far beyond the band's width of 0.1, so a plain vertex never
            // falls inside the band.
            EXPECT_GT(bands[v].w, 1e6f) << "vertex " << v << " of a plain part would show the band";
        }
    }
    // Six triangles with three vertices each make 18. Neighbours cannot share a corner, because
    // their bands lean out over different edges.
    EXPECT_EQ(inBand, 18);
    EXPECT_FLOAT_EQ(mesh->EdgeBandStyle().Width, 0.1f);
}

}  // namespace
}  // namespace Quorvane::Content
