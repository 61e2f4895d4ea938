/*
 * Shrinks an RGBA8 image to the next mip level on the CPU. For each destination texel, Span gives
 * the source rows and columns it covers, and their sums become rounded means in integer
 * arithmetic. Bad sizes or a null image give an empty level, while a 1 x 1 image gives 1 x 1
 * again, so a loop over levels must decide for itself when to stop.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace Engine {
namespace {

// The source texels that destination texel `index` of `smaller` covers along one axis: two, or
// three for the last one when `larger` is odd (and one when `larger` is 1).
void Span(int index, int smaller, int larger, int& first, int& last) {
    first = std::min(index * 2, larger - 1);
    // Five texels shrink to two: index 0 covers 0 to 1, index 1 covers 2 to 4.
    last = index == smaller - 1 ? larger - 1 : index * 2 + 1;
}

} // namespace

MipLevel HalfSize(int width, int height, const std::uint8_t* rgba) {
    MipLevel half;
    if (width <= 0 || height <= 0 || rgba == nullptr) return half;
    half.Width = std::max(1, width / 2);
    half.Height = std::max(1, height / 2);
    half.Pixels.resize(static_cast<std::size_t>(half.Width) * static_cast<std::size_t>(half.Height) * 4);
    std::uint8_t* out = half.Pixels.data();
    for (int y = 0; y < half.Height; ++y) {
        int y0 = 0, y1 = 0;
        Span(y, half.Height, height, y0, y1);
        for (int x = 0; x < half.Width; ++x) {
            int x0 = 0, x1 = 0;
            Span(x, half.Width, width, x0, x1);
            std::uint32_t weighted[3] = {0, 0, 0};
            std::uint32_t plain[3] = {0, 0, 0};
            std::uint32_t alpha = 0;
            std::uint32_t count = 0;
            for (int sy = y0; sy <= y1; ++sy) {
                const std::uint8_t* row = rgba + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) * 4;
                for (int sx = x0; sx <= x1; ++sx) {
                    const std::uint8_t* texel = row + static_cast<std::size_t>(sx) * 4;
                    for (int c = 0; c < 3; ++c) {
                        weighted[c] += static_cast<std::uint32_t>(texel[c]) * texel[3];
                        plain[c] += texel[c];
                    }
                    alpha += texel[3];
                    ++count;
                }
            }
            // Adding half the divisor rounds to nearest. An opaque 200 beside a clear 0 gives
            // (51000 + 127) / 255 = 200, not 100; where alpha sums to 0, the plain mean avoids
            // dividing by zero.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(alpha > 0 ? (weighted[c] + alpha / 2) / alpha
                                                             : (plain[c] + count / 2) / count);
            out[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
            out += 4;
        }
    }
    return half;
}

} // namespace Engine
