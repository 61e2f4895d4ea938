// Picking a big mesh's upward faces by place: what a blob sends of the land must hold every face
// it can darken, each once, and not much more.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/render/gl/UpperFaceGrid.h"

namespace Engine {
namespace {

/// A floor of n x n unit squares (two faces each) from (0, 0) to (n, n), plus one long thin face
/// along the whole x edge at z = 0, raised to y = 1, that lies in many cells.
struct Floor {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;

    explicit Floor(int n) {
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) positions.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
        const auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z), at(x, z), at(x, z + 1), at(x + 1, z + 1)});
        const auto first = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), {{0.0f, 1.0f, 0.0f}, {static_cast<float>(n), 1.0f, 0.0f}, {0.0f, 1.0f, 0.1f}});
        indices.insert(indices.end(), {first, first + 1, first + 2});
    }
    std::size_t Faces() const { return indices.size() / 3; }
    /// The face numbers `picked` holds, found by its corner triples.
    std::multiset<std::size_t> FacesOf(const std::vector<std::uint32_t>& picked) const {
        std::multiset<std::size_t> faces;
        for (std::size_t p = 0; p + 2 < picked.size(); p += 3)
            for (std::size_t f = 0; f < Faces(); ++f)
                if (std::equal(picked.begin() + static_cast<std::ptrdiff_t>(p), picked.begin() + static_cast<std::ptrdiff_t>(p + 3),
                               indices.begin() + static_cast<std::ptrdiff_t>(3 * f)))
                    faces.insert(f);
        return faces;
    }
    /// Faces whose box meets `region`, worked out the slow way.
    std::multiset<std::size_t> Expected(const Bounds& region) const {
        std::multiset<std::size_t> faces;
        for (std::size_t f = 0; f < Faces(); ++f) {
            Bounds b{positions[indices[3 * f]], positions[indices[3 * f]]};
            b.Encapsulate(positions[indices[3 * f + 1]]);
            b.Encapsulate(positions[indices[3 * f + 2]]);
            if (b.Min.x <= region.Max.x && b.Max.x >= region.Min.x && b.Min.y <= region.Max.y && b.Max.y >= region.Min.y &&
                b.Min.z <= region.Max.z && b.Max.z >= region.Min.z)
                faces.insert(f);
        }
        return faces;
    }
};

TEST(UpperFaceGridTest, PicksEveryFaceInTheRegionOnceAndNoOther) {
    const Floor floor(16);
    UpperFaceGrid grid;
    grid.Build(floor.positions, floor.indices.data(), floor.Faces());
    ASSERT_EQ(grid.FaceCount(), floor.Faces());
    struct Case {
        std::string name;
        Bounds region;
    };
    const std::vector<Case> cases = {
        {"inside one square", {{3.2f, -1.0f, 5.2f}, {3.8f, 1.0f, 5.8f}}},
        {"across cells", {{2.5f, -1.0f, 2.5f}, {9.5f, 1.0f, 7.5f}}},
        {"on the long face, away from its first cell", {{12.2f, 0.5f, -0.5f}, {14.0f, 2.0f, 0.05f}}},
        {"over the long face but above the floor", {{4.0f, 0.5f, 0.0f}, {6.0f, 2.0f, 3.0f}}},
        {"below everything", {{3.0f, -5.0f, 3.0f}, {6.0f, -1.0f, 6.0f}}},
        {"half off the edge", {{-4.0f, -1.0f, 14.5f}, {1.5f, 1.0f, 20.0f}}},
        {"wholly off the mesh", {{30.0f, -1.0f, 30.0f}, {34.0f, 1.0f, 34.0f}}},
        {"the whole mesh", {{-1.0f, -1.0f, -1.0f}, {17.0f, 2.0f, 17.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> picked = {7, 7, 7};  // what was there stays
        grid.Pick(c.region, picked);
        ASSERT_EQ(picked.size() % 3, 0u);
        EXPECT_EQ((std::vector<std::uint32_t>(picked.begin(), picked.begin() + 3)), (std::vector<std::uint32_t>{7, 7, 7}));
        picked.erase(picked.begin(), picked.begin() + 3);
        EXPECT_EQ(floor.FacesOf(picked), floor.Expected(c.region));
    }
}

TEST(UpperFaceGridTest, RebuildingForgetsTheOldFaces) {
    UpperFaceGrid grid;
    const Floor big(16);
    grid.Build(big.positions, big.indices.data(), big.Faces());
    const Floor small(2);
    grid.Build(small.positions, small.indices.data(), small.Faces());
    std::vector<std::uint32_t> picked;
    grid.Pick({{-1.0f, -1.0f, -1.0f}, {20.0f, 2.0f, 20.0f}}, picked);
    EXPECT_EQ(small.FacesOf(picked), small.Expected({{-1.0f, -1.0f, -1.0f}, {20.0f, 2.0f, 20.0f}}));
    grid.Clear();
    picked.clear();
    grid.Pick({{-1.0f, -1.0f, -1.0f}, {20.0f, 2.0f, 20.0f}}, picked);
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(grid.Empty());
}

} // namespace
} // namespace Engine
