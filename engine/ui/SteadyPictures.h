#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/PictureAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

/// Parts of the interface that have stopped changing, drawn as one picture each.
///
/// A rasterizer pays for every rectangle it sets up and for every pixel of each one, however many
/// lie on top of each other: a pill button is nine rectangles of its border, an icon and a label
/// of two or three layers a glyph. Once a widget and everything under it have drawn exactly the
/// same triangles for `AfterFrames` frames, they are painted once, on the CPU, into a picture in
/// a texture of pictures (`PictureAtlas`), and drawn as that one rectangle, each pixel once, until anything of them
/// changes (text, colour, place, a fade, an animation): then they are drawn as they are again.
///
/// Only what lies upright on the screen and reads the atlas can be a picture: rotated or mirrored
/// widgets, radial fills, textures of their own and 3D model views keep their triangles (and so
/// does what holds them; its other children may still become pictures). Of a widget and its
/// children only the outermost steady part is painted. The picture is made of the triangles as
/// the renderer would draw them (the same pixels, the same filtered reads of the atlas, layer
/// over layer), so it looks the same.
///
/// UiSystem feeds it while it walks the canvases: `Scan` after each graphic, `Merge` of each child
/// into its parent, `Record` of each part worth a picture; `Apply` after the walk. Main thread.
class SteadyPictures {
public:
    /// Frames a part must stay the same before it is painted: about two seconds, so that a counter
    /// counting up or a countdown keeps its triangles (each new picture costs painting and sending
    /// its rows of the atlas to the GPU again).
    static constexpr int AfterFrames = 120;
    /// Pixels painted in one frame at most (beyond the first picture of the frame).
    static constexpr float PaintPixelsPerFrame = 96.0f * 96.0f;
    /// A part of one rectangle becomes a picture only from this many pixels on.
    static constexpr float BigRectPixels = 64.0f * 64.0f;

    /// What a graphic, or a widget with everything under it, drew this frame.
    struct Part {
        std::uint64_t Hash = 0;
        int First = 0, Last = 0;  // its vertices in the draw list
        int Rects = 0;
        /// Only upright rectangles read from the atlas (what a picture can be made of).
        bool Flat = true;
        glm::vec2 Min{1e9f}, Max{-1e9f};  // screen bounds, pixels
    };

    /// The vertices `first` to the end of `list`, just added by one graphic.
    static Part Scan(const UiDrawList& list, int first);
    /// Adds what a child drew (just after what `into` holds) to its parent's part.
    static void Merge(Part& into, const Part& child);
    /// A part that could be one picture this frame: a graphic's own (`owner` the graphic) or a
    /// widget with its children (`owner` its rect).
    void Record(const void* owner, const Part& part);

    /// After the walk: counts how long each part has stayed the same, paints the outermost steady
    /// ones that have no picture yet, and puts each one's picture in `list` in place of its
    /// triangles. Forgets parts not drawn for a while.
    void Apply(UiDrawList& list, GlyphAtlas& atlas);

    /// Parts drawn as pictures in the last `Apply` (tests, benchmarks).
    int PicturesDrawn() const { return drawn; }
    /// Where the pictures are kept (tests).
    const PictureAtlas& Atlas() const { return pictureAtlas; }

private:
    struct Entry {
        std::uint64_t Key = 0;
        int Steady = 0;
        std::uint64_t LastSeen = 0;
        bool HasPicture = false;
        std::uint64_t Refused = 0;  // a key that could not be painted (too big, no room)
        glm::ivec2 Min{0}, Size{0};
        glm::vec4 Uv{0.0f};
        PictureAtlas::Slot Slot;
    };
    struct Box {
        glm::vec2 Min{1e9f}, Max{-1e9f};
        bool Overlaps(const Box& o) const { return Min.x < o.Max.x && o.Min.x < Max.x && Min.y < o.Max.y && o.Min.y < Max.y; }
    };
    static Box BoxOf(const UiVertex* v, int count);
    struct Candidate {
        const void* Owner;
        Part What;
        Entry* Found = nullptr;
    };
    /// Paints the part's triangles into one picture in `pictureAtlas`, reading `atlas`; false when
    /// it does not fit.
    bool Paint(const UiDrawList& list, const Part& part, GlyphAtlas& atlas, Entry& entry);
    /// Moves the pictures of each batch together where nothing drawn after them lies over them.
    void GatherPictures(UiDrawList& list);

    PictureAtlas pictureAtlas;
    std::unordered_map<const void*, Entry> entries;
    std::vector<Candidate> candidates;
    std::vector<UiDrawList::Replacement> chosen;
    std::vector<UiVertex> ordered, held;
    std::vector<Box> heldBoxes;
    std::vector<float> scratch;
    std::vector<std::uint8_t> bytes;
    std::uint64_t frame = 0;
    int drawn = 0;
};

} // namespace Engine
