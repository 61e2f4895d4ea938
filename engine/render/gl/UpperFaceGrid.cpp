/*
 * Finds the faces near a box without looking at the whole mesh. Build lays square cells over the
 * mesh's x and z extent and lists in each cell the faces whose boxes touch it; Pick visits just
 * the cells under the region, tests boxes there and appends the corner indices. Both go through
 * CellOf, so a face and a region that overlap share a cell.
 */
#include "engine/render/gl/UpperFaceGrid.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void UpperFaceGrid::Clear() {
    columns = rows = 0;
    cellStart.clear();
    cellFaces.clear();
    faceBounds.clear();
    faceFirstCell.clear();
    faceIndices.clear();
}

// Clamps to the edge cells, so a point on the far border still gets one: with 4 cells of size 10,
// 40 falls into cell 3. Clamping before the cast keeps distant coordinates from overflowing int.
glm::ivec2 UpperFaceGrid::CellOf(float x, float z) const {
    const auto cell = [this](float v, float from, int count) {
        const float at = std::floor((v - from) / cellSize);
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(count - 1)));
    };
    return {cell(x, origin.x, columns), cell(z, origin.y, rows)};
}

void UpperFaceGrid::Build(const std::vector<glm::vec3>& positions, const std::uint32_t* indices, std::size_t faceCount) {
    Clear();
    if (faceCount == 0) return;
    faceIndices.assign(indices, indices + faceCount * 3);
    faceBounds.resize(faceCount);
    Bounds all{positions[indices[0]], positions[indices[0]]};
    for (std::size_t f = 0; f < faceCount; ++f) {
        Bounds b{positions[indices[3 * f]], positions[indices[3 * f]]};
        b.Encapsulate(positions[indices[3 * f + 1]]);
        b.Encapsulate(positions[indices[3 * f + 2]]);
        faceBounds[f] = b;
        all.Encapsulate(b.Min);
        all.Encapsulate(b.Max);
    }
    // About four faces a cell where they are spread evenly; the land's are crowded in the middle,
    // where the field and the props are, and large further out.
    const glm::vec2 extent = glm::max(glm::vec2(all.Size().x, all.Size().z), glm::vec2(1e-3f));
    // 1000 faces give sqrt(250), so 15 cells along the longer side; the limit of 64 is reached at
    // 16384 faces.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(faceCount) / 4.0f)), 1, 64);
    cellSize = std::max(extent.x, extent.y) / static_cast<float>(side);
    origin = {all.Min.x, all.Min.z};
    columns = std::max(1, static_cast<int>(std::ceil(extent.x / cellSize)));
    rows = std::max(1, static_cast<int>(std::ceil(extent.y / cellSize)));

    // Counted first, then filled: one array for all cells.
    faceFirstCell.resize(faceCount);
    // Counts go one place ahead so that summing turns them into starts: 2, 0, 3 is stored as 0, 2,
    // 0, 3 and becomes 0, 2, 2, 5.
    cellStart.assign(static_cast<std::size_t>(columns * rows) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint32_t> filled;
        if (pass == 1) {
            for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
            cellFaces.resize(cellStart.back());
            // A write position for each cell, separate so that `cellStart` stays intact.
            filled.assign(cellStart.begin(), cellStart.end() - 1);
        }
        for (std::size_t f = 0; f < faceCount; ++f) {
            const glm::ivec2 low = CellOf(faceBounds[f].Min.x, faceBounds[f].Min.z);
            const glm::ivec2 high = CellOf(faceBounds[f].Max.x, faceBounds[f].Max.z);
            faceFirstCell[f] = low;
            for (int z = low.y; z <= high.y; ++z)
                for (int x = low.x; x <= high.x; ++x) {
                    const auto cell = static_cast<std::size_t>(z * columns + x);
                    if (pass == 0)
                        ++cellStart[cell + 1];
                    else
                        cellFaces[filled[cell]++] = static_cast<std::uint32_t>(f);
                }
        }
    }
}

void UpperFaceGrid::Pick(const Bounds& region, std::vector<std::uint32_t>& out) const {
    if (Empty()) return;
    const glm::vec2 gridMax = origin + glm::vec2(static_cast<float>(columns), static_cast<float>(rows)) * cellSize;
    // CellOf would clamp a region beside the grid onto its edge cells and search them for nothing.
    if (region.Max.x < origin.x || region.Max.z < origin.y || region.Min.x > gridMax.x || region.Min.z > gridMax.y)
        return;
    const glm::ivec2 low = CellOf(region.Min.x, region.Min.z);
    const glm::ivec2 high = CellOf(region.Max.x, region.Max.z);
    const std::size_t first = out.size();
    for (int z = low.y; z <= high.y; ++z)
        for (int x = low.x; x <= high.x; ++x) {
            const auto cell = static_cast<std::size_t>(z * columns + x);
            for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const std::uint32_t f = cellFaces[k];
                // A face in several cells counts in the first one both it and the region cover.
                const glm::ivec2 home = glm::max(faceFirstCell[f], low);
                // For a face from column 2 to 5 and a region starting at column 4, only column 4
                // counts, so the face is added once.
                if (home.x != x || home.y != z) continue;
                const Bounds& b = faceBounds[f];
                // Sharing a cell is only a rough match, and height has not been looked at until
                // here.
                if (b.Min.x > region.Max.x || b.Max.x < region.Min.x || b.Min.y > region.Max.y || b.Max.y < region.Min.y ||
                    b.Min.z > region.Max.z || b.Max.z < region.Min.z)
                    continue;
                out.push_back(f);
            }
        }
    // Face numbers first, sorted so that the faces go out in the mesh's order, then their corners.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    const std::size_t picked = out.size() - first;
    out.resize(first + picked * 3);
    // Spreads the numbers out in place, from the back: face i writes from 3 * i on, so the numbers
    // before it are still unread and whole. Going forwards, the first face's corners would
    // overwrite the second number.
    for (std::size_t i = picked; i-- > 0;) {
        const std::uint32_t f = out[first + i];
        for (std::size_t k = 0; k < 3; ++k) out[first + 3 * i + k] = faceIndices[3 * f + k];
    }
}

} // namespace Engine
