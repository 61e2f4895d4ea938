#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

/// One glyph's picture: coverage bytes, rows from the top, and where it sits against the pen.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    /// From the pen position on the baseline to the picture's left edge and to its top edge
    /// (y up), in pixels.
    int Left = 0;
    int Top = 0;
    /// How far the pen moves on, in pixels.
    float Advance = 0.0f;
    std::vector<std::uint8_t> Coverage;
};

/// How the user interface gets at fonts without knowing the font library: the window backend
/// hands one to `GlyphAtlas::SetRasterizer` (the game's fonts with their CJK and Hangul
/// fallback). Sizes are pixels per em. Main thread.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    struct LineMetrics {
        /// Above and below the baseline, and from one baseline to the next, in pixels.
        float Ascent = 0.0f;
        float Descent = 0.0f;
        float LineHeight = 0.0f;
    };
    virtual LineMetrics Line(int pixelSize, bool bold) = 0;
    /// Pen advance of one character; 0 for characters no font has.
    virtual float Advance(char32_t codepoint, int pixelSize, bool bold) = 0;
    /// The character's picture, grown by `outlinePixels` on every side when positive (an outline
    /// to draw beneath it). False when no font has it.
    virtual bool Rasterize(char32_t codepoint, int pixelSize, bool bold, int outlinePixels, GlyphBitmap& out) = 0;
};

} // namespace Engine
