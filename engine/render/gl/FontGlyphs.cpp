#include "engine/render/gl/FontGlyphs.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/gl/FontSet.h"

namespace Engine {

FontRasterizer::LineMetrics FontGlyphs::Line(int pixelSize, bool bold) {
    TTF_Font* font = fonts.Font(FontSet::Face::Primary, pixelSize, bold);
    if (!font) return {0.9f * static_cast<float>(pixelSize), 0.3f * static_cast<float>(pixelSize), 1.2f * static_cast<float>(pixelSize)};
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
            static_cast<float>(TTF_FontLineSkip(font))};
}

float FontGlyphs::Advance(char32_t codepoint, int pixelSize, bool bold) {
    TTF_Font* font = fonts.FontFor(codepoint, pixelSize, bold);
    if (!font) font = fonts.Font(FontSet::Face::Primary, pixelSize, bold);
    if (!font) return 0.0f;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0.0f;
    return static_cast<float>(advance);
}

bool FontGlyphs::Rasterize(char32_t codepoint, int pixelSize, bool bold, int outlinePixels, GlyphBitmap& out) {
    TTF_Font* font = fonts.FontFor(codepoint, pixelSize, bold);
    if (!font) font = fonts.Font(FontSet::Face::Primary, pixelSize, bold);  // draws the "missing" box
    if (!font) return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    // The fonts are shared with the text labels: the outline is set for this glyph only.
    TTF_SetFontOutline(font, std::max(outlinePixels, 0));
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!rendered) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
    // The surface is the font's line: its top row is the ascent above the baseline; the glyph
    // starts at the pen (a negative minx reaches left of it and is not in the surface), so the
    // picture is cut to the rows and columns that have any coverage.
    const int ascent = TTF_FontAscent(font) + std::max(outlinePixels, 0);
    SDL_LockSurface(argb);
    int top = argb->h, bottom = -1, left = argb->w, right = -1;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    out.Advance = static_cast<float>(advance);
    if (bottom < 0) {
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        out.Width = out.Height = 0;
        out.Coverage.clear();
        return true;
    }
    out.Width = right - left + 1;
    out.Height = bottom - top + 1;
    out.Left = std::min(minx, 0) - std::max(outlinePixels, 0) + left;
    out.Top = ascent - top;
    out.Coverage.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height));
    for (int y = 0; y < out.Height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y + top) * argb->pitch);
        for (int x = 0; x < out.Width; ++x)
            out.Coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(row[x + left] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

} // namespace Engine
