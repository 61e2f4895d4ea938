#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace Engine {

/// The upward faces of a big mesh (the land under the field) sorted into a grid over its ground
/// plan, so that a blob sends the few faces within its reach instead of all of them: a blob is a
/// few metres wide, the land hundreds, and every face sent costs vertex work and setup whether
/// or not the blob's rectangle on screen keeps any of it.
class UpperFaceGrid {
public:
    /// Meshes with fewer upward faces than this are sent whole (a tile's top is a handful).
    static constexpr std::size_t MinFaces = 64;

    /// Sorts the faces `indices[3 f .. 3 f + 2]` for f < `faceCount` (corners in `positions`, mesh
    /// space). Any earlier faces are forgotten.
    void Build(const std::vector<glm::vec3>& positions, const std::uint32_t* indices, std::size_t faceCount);
    void Clear();
    bool Empty() const { return faceBounds.empty(); }
    std::size_t FaceCount() const { return faceBounds.size(); }

    /// Appends the three indices of every face whose box meets `region` (mesh space), each face
    /// once, in the order they were given.
    void Pick(const Bounds& region, std::vector<std::uint32_t>& out) const;

private:
    glm::ivec2 CellOf(float x, float z) const;

    glm::vec2 origin{0.0f};
    float cellSize = 1.0f;
    int columns = 0, rows = 0;
    /// Faces of cell c: `cellFaces[cellStart[c] .. cellStart[c + 1]]`, in the order given.
    std::vector<std::uint32_t> cellStart;
    std::vector<std::uint32_t> cellFaces;
    std::vector<Bounds> faceBounds;
    /// The first cell (column, row) each face is in: a face in several cells is picked from the
    /// first of them that the region also covers.
    std::vector<glm::ivec2> faceFirstCell;
    std::vector<std::uint32_t> faceIndices;
};

} // namespace Engine
