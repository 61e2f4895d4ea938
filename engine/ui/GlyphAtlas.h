#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/FontRasterizer.h"

namespace Engine {

/// The one texture the user interface is drawn from: glyphs rasterised once per size and packed
/// on shelves, a white block that plain-colour images use, and copies of the small sprites
/// (panels, pills, icons), so that texts, panels and pictures go in the same draw. Glyphs are
/// white with their coverage in alpha.
///
/// Layout measures with advances taken at one reference size and scaled (`Advance`, `Line`), so a
/// text wraps the same at every screen size; drawing uses glyphs rasterised at the real pixel size.
/// Without a rasterizer (headless runs, tests) measuring uses fixed proportions (half an em for
/// narrow characters, a whole em for CJK and Hangul) and glyphs have no picture.
///
/// When the texture is full it is wiped and `Generation` grows; texts then lay themselves out
/// again and re-add their glyphs. Main thread.
class GlyphAtlas {
public:
    static constexpr int Size = 1024;
    /// Advances are measured at this size and scaled.
    static constexpr int MetricsPixels = 64;

    struct Glyph {
        /// u0, v0, u1, v1 in the texture (v up).
        glm::vec4 Uv{0.0f};
        /// Picture size and its offset from the pen (left, bottom edge; y up), in pixels.
        glm::vec2 SizePixels{0.0f};
        glm::vec2 OffsetPixels{0.0f};
        bool HasPicture = false;
    };

    static GlyphAtlas& Shared();

    /// Null: measure with the fixed proportions. Wipes the atlas.
    void SetRasterizer(FontRasterizer* rasterizer);
    FontRasterizer* Rasterizer() const { return rasterizer; }

    /// Pen advance of a character at `size` (any unit per em), in the same unit.
    float Advance(char32_t codepoint, float size, bool bold);
    /// Ascent, descent and line height at `size`, in its unit.
    FontRasterizer::LineMetrics Line(float size, bool bold);
    /// The glyph at `pixelSize`, packed on first use. A glyph that does not fit (atlas full) has
    /// no picture this time; the atlas is wiped at the next `BeginFrame`.
    const Glyph& Find(char32_t codepoint, int pixelSize, bool bold, int outlinePixels = 0);

    /// Sprites up to this many texels a side are copied into the atlas.
    static constexpr int MaxSpriteTexels = 128;
    /// Where the whole of `sprite` lies in the atlas (u0, v0, u1, v1), copying it in on first use
    /// (and again after its pixels changed). False for a sprite too big for it, or when the atlas
    /// is full (it is wiped at the next `BeginFrame`).
    bool PlaceSprite(const std::shared_ptr<Texture>& sprite, glm::vec4& region);

    /// The atlas's pixel at texel (x, y), clamped to its edges, rows from the bottom up (what
    /// pictures of steady parts are painted from).
    const std::uint8_t* TexelAt(int x, int y) const;
    /// Texture coordinates of the middle of the white block.
    glm::vec2 WhiteUv() const { return whiteUv; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    std::uint64_t Generation() const { return generation; }
    /// Called by the canvases once a frame before they draw: wipes a full atlas.
    void BeginFrame();
    /// Forgets everything (tests).
    void Reset();

    /// Decodes one UTF-8 character at `i` and moves past it; malformed bytes give U+FFFD.
    static char32_t NextCodepoint(std::string_view text, std::size_t& i);
    /// CJK ideographs, kana, Hangul and full-width forms: a whole em wide, and a line may break
    /// between any two of them.
    static bool IsWide(char32_t codepoint);

private:
    GlyphAtlas();
    void Wipe();
    bool Pack(int width, int height, int& x, int& y, int padding);

    FontRasterizer* rasterizer = nullptr;
    std::shared_ptr<Texture> texture;
    glm::vec2 whiteUv{0.0f};
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<std::uint64_t, float> advances;
    struct SpriteEntry {
        std::shared_ptr<Texture> Sprite;  // kept, so that the address stays its own
        std::uint64_t Version = 0;
        glm::vec4 Region{0.0f};
    };
    std::unordered_map<const Texture*, SpriteEntry> sprites;
    FontRasterizer::LineMetrics lines[2]{};
    bool linesKnown[2]{false, false};
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool full = false;
    std::uint64_t generation = 1;
    Glyph missing;
    GlyphBitmap scratch;
    std::vector<std::uint8_t> scratchRgba;
};

} // namespace Engine
