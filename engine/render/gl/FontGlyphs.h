#pragma once

#include "engine/ui/FontRasterizer.h"

namespace Engine {

class FontSet;

/// The user interface's glyphs from the game's fonts (SDL2_ttf): each character from the font
/// that has it (Noto Sans, else Noto Sans CJK), outlines with the font library's own stroker.
class FontGlyphs final : public FontRasterizer {
public:
    explicit FontGlyphs(FontSet& fonts) : fonts(fonts) {}

    LineMetrics Line(int pixelSize, bool bold) override;
    float Advance(char32_t codepoint, int pixelSize, bool bold) override;
    bool Rasterize(char32_t codepoint, int pixelSize, bool bold, int outlinePixels, GlyphBitmap& out) override;

private:
    FontSet& fonts;
};

} // namespace Engine
