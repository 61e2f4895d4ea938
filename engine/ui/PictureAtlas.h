#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace Engine {

/// The texture the pictures of steady parts of the interface are kept in (SteadyPictures), apart
/// from the glyph atlas, so that pictures and glyphs never take each other's room: packed on
/// shelves, colour premultiplied by alpha, rows from the bottom up. When a picture finds no room
/// all of them are let go (`Generation` grows) and painted again as their parts are drawn; at
/// most every `DropFrames` frames, so that pictures that cannot all fit do not go round in
/// circles. Main thread.
class PictureAtlas {
public:
    static constexpr int Size = 1024;
    /// A picture is at most a row of the texture wide (with a clear texel each side) and this high.
    static constexpr int MaxWidth = Size - 2;
    static constexpr int MaxHeight = 160;
    static constexpr std::uint64_t DropFrames = 600;

    /// Where one owner's pictures go: the place packed for the first, used again by the next ones
    /// while they fit in it (a label whose text changes now and then takes no more room).
    struct Slot {
        int X = 0, Y = 0, Width = 0, Height = 0;
        std::uint64_t Generation = 0;
    };

    PictureAtlas();

    /// Puts a picture of `width` × `height` texels (`rgba`) in `slot` (packing a new one, a little
    /// wider, when it does not fit there or the pictures were let go since), with a clear texel
    /// round it, and gives where it lies (u0, v0, u1, v1). False when it is too big or there is no
    /// room for it.
    bool Add(int width, int height, const std::uint8_t* rgba, Slot& slot, glm::vec4& region);
    /// Once a frame.
    void BeginFrame() { ++frames; }
    std::uint64_t Generation() const { return generation; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }

private:
    void Drop();
    bool Pack(int width, int height, int& x, int& y);

    std::shared_ptr<Texture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::uint64_t generation = 1;
    std::uint64_t frames = 0, nextDrop = 0;
    std::vector<std::uint8_t> scratch;
};

} // namespace Engine
