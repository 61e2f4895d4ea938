#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Rect2D.h"
#include "engine/render/Texture.h"

namespace Engine {

class ModelView;

/// One corner of a user-interface triangle, in screen pixels (bottom-left origin). Triangles come
/// already cut to their masks.
struct UiVertex {
    float X = 0.0f, Y = 0.0f;
    float U = 0.0f, V = 0.0f;
    std::uint8_t Rgba[4]{255, 255, 255, 255};
    /// What this triangle reads: `UiDrawList::AtlasExact` (the atlas texel for texel: glyphs on
    /// whole pixels, plain colour, the plain middle of a nine-slice), `AtlasSmooth` (the atlas
    /// filtered: sprites scaled, turned text), `OwnTexture` (the batch's texture, filtered) or
    /// `Picture` (a picture of steady widgets in the list's texture of pictures, colour
    /// premultiplied by alpha, texel for texel, untinted). The GL layer reads both atlas slots
    /// through one filtering sampler (a texel-for-texel triangle reads texel centres, where
    /// filtering gives the texel itself) and draws each run of own-texture triangles, and each run
    /// of pictures, on its own.
    float Slot = 0.0f;
};

/// What the canvases draw this frame, in order, as plain data for the renderer: triangles in
/// batches, and between them the 3D model views, drawn over what came before and under what
/// follows. Every batch reads the glyph atlas (which also holds the white of plain panels and
/// the small sprites) and at most one texture of its own (a sprite too big for the atlas); a
/// batch ends only where another own texture or a model view comes. Refilled every frame;
/// clearing keeps the storage, so a steady screen does not allocate.
class UiDrawList {
public:
    static constexpr int AtlasExact = 0;
    static constexpr int AtlasSmooth = 1;
    static constexpr int OwnTexture = 2;
    static constexpr int Picture = 3;

    enum class Kind { Triangles, Models };
    struct Batch {
        Kind Type = Kind::Triangles;
        int FirstVertex = 0;
        int VertexCount = 0;
        /// The batch's own texture, or null.
        std::shared_ptr<Texture> Own;
        /// Models: the view, its screen rectangle (the viewport) and its clip (scissor), pixels.
        ModelView* View = nullptr;
        Rect2D Viewport;
        Rect2D Clip;
    };

    void Clear();
    /// Makes sure a triangle batch is open that reads `own` (null: only the atlas), opening a
    /// new one after a model view or for another own texture.
    void Use(const std::shared_ptr<Texture>& own);
    /// Appends one vertex to the open batch (after SlotFor).
    void Add(const UiVertex& v) {
        vertices.push_back(v);
        ++batches[used - 1].VertexCount;
    }
    /// A model view's draw, between the triangles before and after it.
    void AddModels(ModelView* view, const Rect2D& viewport, const Rect2D& clip);

    /// Six vertices (one quad) to put in place of the vertices [First, Last).
    struct Replacement {
        int First = 0, Last = 0;
        UiVertex Quad[6];
    };
    /// Puts each replacement in place of its vertices, moving the batches after it along.
    /// `sorted`: by First, not overlapping, none reaching over the start or end of a batch.
    void Replace(const std::vector<Replacement>& sorted);

    void SetAtlas(std::shared_ptr<Texture> atlas) { this->atlas = std::move(atlas); }
    const std::shared_ptr<Texture>& Atlas() const { return atlas; }
    /// The texture `Picture` triangles read (SteadyPictures' own).
    void SetPictures(std::shared_ptr<Texture> value) { pictures = std::move(value); }
    const std::shared_ptr<Texture>& Pictures() const { return pictures; }

    int BatchCount() const { return used; }
    const Batch& BatchAt(int i) const { return batches[static_cast<std::size_t>(i)]; }
    const std::vector<UiVertex>& Vertices() const { return vertices; }
    /// For reordering whole shapes within a batch (SteadyPictures); the count must stay.
    std::vector<UiVertex>& MutableVertices() { return vertices; }
    int TriangleCount() const { return static_cast<int>(vertices.size()) / 3; }

private:
    Batch& Open();

    std::shared_ptr<Texture> atlas;
    std::shared_ptr<Texture> pictures;
    std::vector<UiVertex> vertices;
    std::vector<Batch> batches;
    int used = 0;
};

} // namespace Engine
