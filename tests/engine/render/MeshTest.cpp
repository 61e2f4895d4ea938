/*
 * Checks the meshes that the box, sphere, cylinder and hexagon builders make: their sizes,
 * triangle counts, winding and normals. A table of builders goes through one geometric check that
 * holds for convex shapes centred on the origin. Separate tests then look at how the hexagon is
 * turned, at RecalculateNormals against the builders' own normals, and at what Validate rejects.
 * Positions and indices are set first in the hand-made meshes, because normals and validation are
 * worked out from them.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace Engine {
namespace {

struct BuilderCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    glm::vec3 size;
};

TEST(MeshTest, BuildersMakeValidClosedShapesFacingOutwards) {
    // With corners on the z axis the flats face x, so the prism is sqrt(3), about 1.732, wide in x
    // and 2 long in z.
    const float hexWidth = 2.0f * std::sqrt(3.0f) / 2.0f; // across the flats, radius 1
    const std::vector<BuilderCase> cases = {
        {"box", [] { return Mesh::Box({1, 2, 3}); }, {1, 2, 3}},
        {"sphere", [] { return Mesh::Sphere(0.5f, 24, 16); }, {1, 1, 1}},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 24); }, {1, 2, 1}},
        {"hexagon", [] { return Mesh::HexagonPrism(1.0f, 0.5f, 0.0f); }, {hexWidth, 0.5f, 2.0f}},
        {"bevelled hexagon", [] { return Mesh::HexagonPrism(1.0f, 0.5f, 0.1f); }, {hexWidth, 0.5f, 2.0f}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.build();
        ASSERT_TRUE(mesh->Validate());
        // Without triangles the winding loop below would count nothing and pass.
        ASSERT_GT(mesh->TriangleCount(), 0u);
        EXPECT_EQ(mesh->Normals().size(), mesh->VertexCount());
        EXPECT_EQ(mesh->Uvs().size(), mesh->VertexCount());
        const glm::vec3 size = mesh->Bounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_NEAR(glm::length(mesh->Bounds().Center()), 0.0f, 1e-4f) << "centred";

        // Convex shapes around the origin: every front face (clockwise, (b-a)x(c-a)) points away
        // from the centre, and so does every vertex normal of it.
        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        const auto& idx = mesh->Indices();
        int inward = 0, badNormals = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 a = p[idx[t]], b = p[idx[t + 1]], cc = p[idx[t + 2]];
            const glm::vec3 face = glm::cross(b - a, cc - a);
            const glm::vec3 centroid = (a + b + cc) / 3.0f;
            // A triangle without area has a zero cross product, so it is counted as inward too.
            if (glm::dot(face, centroid) <= 0.0f) ++inward;
            for (int k = 0; k < 3; ++k)
                if (glm::dot(n[idx[t + static_cast<std::size_t>(k)]], face) <= 0.0f) ++badNormals;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(badNormals, 0);
    }
}

TEST(MeshTest, HexagonHasCornersOnTheZAxisAndFlatFaces) {
    const auto hex = Mesh::HexagonPrism(1.0f, 0.5f, 0.0f);
    bool front = false, back = false;
    for (const glm::vec3& v : hex->Positions()) {
        if (std::abs(v.x) < 1e-5f && std::abs(v.z - 1.0f) < 1e-5f) front = true;
        if (std::abs(v.x) < 1e-5f && std::abs(v.z + 1.0f) < 1e-5f) back = true;
        // A corner on the x axis would reach 1, while the flats stop at about 0.866.
        EXPECT_LE(std::abs(v.x), std::sqrt(3.0f) / 2.0f + 1e-5f) << "flats, not corners, on the x axis";
    }
    EXPECT_TRUE(front);
    EXPECT_TRUE(back);
    // Flat shading: 2 caps of 6 corners and 6 sides of 4 corners, none shared.
    EXPECT_EQ(hex->VertexCount(), 6u * 2u + 6u * 4u);
    // A six-cornered cap takes 4 triangles and a side 2, so 8 + 12 = 20. The bevel below adds one
    // ring of 6 quads, 12 triangles more, which makes 32.
    EXPECT_EQ(hex->TriangleCount(), 4u * 2u + 6u * 2u);
    const auto bevelled = Mesh::HexagonPrism(1.0f, 0.5f, 0.1f);
    EXPECT_EQ(bevelled->TriangleCount(), 4u * 2u + 6u * 2u + 6u * 2u);
    // The bevel is cut out of the height and adds nothing to it: half of 0.5 stays 0.25.
    EXPECT_NEAR(bevelled->Bounds().Max.y, 0.25f, 1e-6f);
}

TEST(MeshTest, RecalculateNormalsAgreesWithTheWindingOfTheBuilders) {
    auto box = Mesh::Box();
    // A copy, to compare with once RecalculateNormals has replaced the mesh's own.
    const std::vector<glm::vec3> built = box->Normals();
    const auto v0 = box->Version();
    box->RecalculateNormals();
    EXPECT_GT(box->Version(), v0);
    ASSERT_EQ(box->Normals().size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i) EXPECT_NEAR(glm::distance(box->Normals()[i], built[i]), 0.0f, 1e-5f);

    // Shared vertices come out smooth: the apex of two faces meeting at a right angle.
    Mesh bent("bent");
    // Triangle 0, 1, 2 faces (0, 0, -1) and triangle 0, 3, 1 faces (1, 0, 0). Both have the same
    // area, so vertex 0, which they share, gets the normalised sum of the two, about (0.707, 0,
    // -0.707).
    bent.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}});
    bent.SetIndices({0, 1, 2, 0, 3, 1});
    bent.RecalculateNormals();
    EXPECT_NEAR(glm::distance(bent.Normals()[0], glm::normalize(glm::vec3(1, 0, -1))), 0.0f, 1e-5f);
}

TEST(MeshTest, ValidateReportsMismatchedArrays) {
    LogCapture log;
    Mesh m("broken");
    m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three positions allow the indices 0 to 2.
    m.SetIndices({0, 1, 3});
    EXPECT_FALSE(m.Validate());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index 3 out of range"));
    m.SetIndices({0, 1, 2});
    // One UV for three vertices is a mismatch, but an empty array passes, so a mesh may go without
    // UVs.
    m.SetUvs({{0, 0}});
    EXPECT_FALSE(m.Validate());
    m.SetUvs({});
    EXPECT_TRUE(m.Validate());
    // Edge bands must match the vertices one to one: two fail here and three pass below.
    m.SetEdgeBands({{0, 1, 0, 0}, {0, 1, 0, 0}}, {0.1f, {0.0f, 0.0f}});
    EXPECT_FALSE(m.Validate());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2 edge bands"));
    m.SetEdgeBands({{0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 1}}, {0.1f, {0.0f, 0.0f}});
    EXPECT_TRUE(m.Validate());
}

} // namespace
} // namespace Engine
