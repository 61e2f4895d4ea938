#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

/// One level of a mipmapped texture: an RGBA8 image, four bytes a texel, row after row.
struct MipLevel {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

/// The next smaller level of a `width` x `height` RGBA8 image: half the width and the height,
/// rounded down and never below 1, as GL sizes its levels. Each texel is the mean of the 2 x 2
/// texels it covers, or of 3 along the last row or column of an odd size, so that no texel is
/// dropped. Colours are weighted by alpha: the colour of a clear texel is never seen, and it must
/// not darken the rim of a glyph or a picture's cut-out as the image shrinks.
///
/// The renderer makes its mipmaps with this instead of asking the driver: a software driver
/// compiles shaders of its own to draw each level, and that took most of the first frame.
MipLevel HalfSize(int width, int height, const std::uint8_t* rgba);

} // namespace Engine
