/*
 * Packs glyph pictures, small sprites and a white block into one RGBA texture, hands out texture
 * coordinates for them, and measures text from metrics taken at one reference size. Find and
 * PlaceSprite follow the same path: look in a cache, otherwise reserve a place with Pack, write
 * the texels and remember the result. A failed Pack sets `full`, after which only cached entries
 * are served until BeginFrame calls Wipe. Wipe empties the texture and both picture caches and
 * raises the generation, so coordinates obtained earlier no longer hold. Measuring needs no
 * texture space, so its caches outlive a wipe.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr int Padding = 1;
constexpr int WhiteBlock = 4;

// Packs the four values into separate bit fields: codepoint in bits 0-20, size in 21-30, bold in
// 31, outline in 32-39. Sizes must stay below 1024 and outlines below 256, or two different glyphs
// would share a key; Find caps the size at 512 before it comes here.
std::uint64_t Key(char32_t codepoint, int pixelSize, bool bold, int outline) {
    return static_cast<std::uint64_t>(codepoint & 0x1FFFFFu) | (static_cast<std::uint64_t>(pixelSize & 0x3FF) << 21) |
           (static_cast<std::uint64_t>(bold ? 1 : 0) << 31) | (static_cast<std::uint64_t>(outline & 0xFF) << 32);
}

} // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() {
    texture = std::make_shared<Texture>("ui-glyph-atlas", Size, Size, Color::Clear());
    // Smaller mip levels would average neighbouring glyphs together, which one texel of padding
    // cannot prevent.
    texture->SetMipmaps(false);
    texture->SetWrap(TextureWrap::Clamp);
    texture->SetFilter(TextureFilter::Bilinear);
    glyphs.reserve(512);
    advances.reserve(512);
    Wipe();
}

void GlyphAtlas::Wipe() {
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(Size) * Size * 4, 0);
    // The white block in the bottom-left corner, with its padding white too so that bilinear
    // reads at its middle see nothing else.
    for (int y = 0; y < WhiteBlock + 2 * Padding; ++y)
        for (int x = 0; x < WhiteBlock + 2 * Padding; ++x)
            for (int k = 0; k < 4; ++k) clear[(static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(k)] = 255;
    texture->SetPixels(Size, Size, std::move(clear));
    // (4 / 2 + 1) / 1024 = 3 / 1024, the corner where texels 2 and 3 meet, so a bilinear read
    // there mixes four white texels.
    const float middle = (static_cast<float>(WhiteBlock) * 0.5f + Padding) / static_cast<float>(Size);
    whiteUv = {middle, middle};
    glyphs.clear();
    sprites.clear();
    // The padded white block stands as the first item on the first shelf, so the next one starts
    // at x = 6 and cannot overwrite it.
    shelfX = WhiteBlock + 2 * Padding;
    shelfY = 0;
    shelfHeight = WhiteBlock + 2 * Padding;
    full = false;
    ++generation;
}

void GlyphAtlas::SetRasterizer(FontRasterizer* value) {
    // Held as a plain pointer and not owned: it has to stay alive until another one, or null, is
    // set.
    rasterizer = value;
    // Advances and line metrics belong to the old fonts. Wipe leaves them alone, so they are
    // dropped here.
    advances.clear();
    linesKnown[0] = linesKnown[1] = false;
    Wipe();
}

void GlyphAtlas::Reset() { SetRasterizer(nullptr); }

void GlyphAtlas::BeginFrame() {
    // The wipe waits for the frame's start because texture coordinates already handed out during a
    // frame would otherwise point at cleared or reused texels.
    if (full) Wipe();
}

bool GlyphAtlas::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Needs `i` below the text's size. The lead byte gives the length and the top bits, then each
// following byte adds six more: E4 BD A0 goes 0x4, 0x13D, 0x4F60. Every path moves `i` forward, so
// a loop over malformed text still ends.
char32_t GlyphAtlas::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int length = 1;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        length = 4;
        cp = b0 & 0x07u;
    } else if (b0 >= 0xE0 && b0 < 0xF0) {
        length = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xC0 && b0 < 0xE0) {
        length = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0x80) {
        // A continuation byte with no lead, or a byte from F8 up, is consumed alone.
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(length) > s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0u) != 0x80u) {
            // Stops on the offending byte without consuming it, so that it is decoded as the start
            // of the next character.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

float GlyphAtlas::Advance(char32_t codepoint, float size, bool bold) {
    const float scale = size / static_cast<float>(MetricsPixels);
    if (!rasterizer) {
        if (codepoint == '\n') return 0.0f;
        return (IsWide(codepoint) ? 1.0f : 0.5f) * size;
    }
    // Size 0 stands for the reference size, as this map holds only unscaled advances. One entry
    // serves all sizes: 40 at 64 pixels gives 10 at size 16.
    const std::uint64_t key = Key(codepoint, 0, bold, 0);
    if (auto it = advances.find(key); it != advances.end()) return it->second * scale;
    const float advance = rasterizer->Advance(codepoint, MetricsPixels, bold);
    advances.emplace(key, advance);
    return advance * scale;
}

FontRasterizer::LineMetrics GlyphAtlas::Line(float size, bool bold) {
    FontRasterizer::LineMetrics line;
    if (!rasterizer) {
        line = {0.9f * MetricsPixels, 0.3f * MetricsPixels, 1.2f * MetricsPixels};
    } else {
        const int b = bold ? 1 : 0;
        if (!linesKnown[b]) {
            lines[b] = rasterizer->Line(MetricsPixels, bold);
            linesKnown[b] = true;
        }
        line = lines[b];
    }
    const float scale = size / static_cast<float>(MetricsPixels);
    return {line.Ascent * scale, line.Descent * scale, line.LineHeight * scale};
}

// Fills a shelf from left to right and opens the next one above it when the width runs out. `x`
// and `y` receive the corner inside the padding: right after a wipe, a 20 x 30 glyph with padding
// 1 lands at (7, 1), moves `shelfX` from 6 to 28 and raises the shelf to 32. Space is never given
// back singly, only by Wipe.
bool GlyphAtlas::Pack(int width, int height, int& x, int& y, int padding) {
    const int w = width + 2 * padding, h = height + 2 * padding;
    if (w > Size || h > Size) return false;
    if (shelfX + w > Size) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > Size) return false;
    x = shelfX + padding;
    y = shelfY + padding;
    shelfX += w;
    // The current shelf may still grow, since nothing has been placed above it yet.
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

bool GlyphAtlas::PlaceSprite(const std::shared_ptr<Texture>& sprite, glm::vec4& region) {
    if (!sprite) return false;
    const int w = sprite->Width(), h = sprite->Height();
    if (w <= 0 || h <= 0 || w > MaxSpriteTexels || h > MaxSpriteTexels) return false;
    // A changed version counts as a miss: the sprite is packed again at a new place and its entry
    // replaced, while the old copy keeps its texels until the next wipe.
    if (auto it = sprites.find(sprite.get()); it != sprites.end() && it->second.Version == sprite->Version()) {
        region = it->second.Region;
        return true;
    }
    if (full) return false;
    // Two texels of the sprite's own edge around it, so that filtering at its rim reads nothing
    // of its neighbours.
    constexpr int Edge = 2;
    int x = 0, y = 0;
    if (!Pack(w, h, x, y, Edge)) {
        full = true;
        return false;
    }
    const std::vector<std::uint8_t>& pixels = sprite->Pixels();
    const int pw = w + 2 * Edge, ph = h + 2 * Edge;
    scratchRgba.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4);
    for (int row = 0; row < ph; ++row)
        for (int col = 0; col < pw; ++col) {
            // Clamping repeats the rim outwards: for a sprite 10 wide, columns 0 to 2 read source
            // column 0 and columns 11 to 13 read column 9.
            const int sx = std::clamp(col - Edge, 0, w - 1), sy = std::clamp(row - Edge, 0, h - 1);
            for (int k = 0; k < 4; ++k)
                scratchRgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(col)) * 4 + static_cast<std::size_t>(k)] =
                    pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4 + static_cast<std::size_t>(k)];
        }
    // Pack returned the corner inside the border, so the write starts two texels earlier, while
    // `region` covers the sprite without its border.
    texture->SetRegion(x - Edge, y - Edge, pw, ph, scratchRgba.data());
    const float inv = 1.0f / static_cast<float>(Size);
    region = {static_cast<float>(x) * inv, static_cast<float>(y) * inv, static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
    sprites[sprite.get()] = {sprite, sprite->Version(), region};
    return true;
}

const std::uint8_t* GlyphAtlas::TexelAt(int x, int y) const {
    x = std::clamp(x, 0, Size - 1);
    y = std::clamp(y, 0, Size - 1);
    return texture->Pixels().data() + (static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)) * 4;
}

// The returned reference stays valid while further glyphs are added, but not past a wipe, which
// clears the map.
const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t codepoint, int pixelSize, bool bold, int outlinePixels) {
    if (!rasterizer || pixelSize <= 0) return missing;
    pixelSize = std::min(pixelSize, 512);
    const std::uint64_t key = Key(codepoint, pixelSize, bold, outlinePixels);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    if (full) return missing;
    Glyph glyph;
    if (rasterizer->Rasterize(codepoint, pixelSize, bold, outlinePixels, scratch) && scratch.Width > 0 && scratch.Height > 0 &&
        scratch.Coverage.size() >= static_cast<std::size_t>(scratch.Width) * static_cast<std::size_t>(scratch.Height)) {
        int x = 0, y = 0;
        if (!Pack(scratch.Width, scratch.Height, x, y, Padding)) {
            full = true;
            return missing;
        }
        // Rows come top first; the texture's rows go bottom up.
        std::vector<std::uint8_t>& rgba = scratchRgba;
        // All channels start at 255 and only alpha is overwritten below, which leaves white texels
        // that a vertex colour can tint.
        rgba.assign(static_cast<std::size_t>(scratch.Width) * static_cast<std::size_t>(scratch.Height) * 4, 255);
        for (int row = 0; row < scratch.Height; ++row)
            for (int col = 0; col < scratch.Width; ++col)
                rgba[(static_cast<std::size_t>(scratch.Height - 1 - row) * static_cast<std::size_t>(scratch.Width) + static_cast<std::size_t>(col)) * 4 + 3] =
                    scratch.Coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(scratch.Width) + static_cast<std::size_t>(col)];
        texture->SetRegion(x, y, scratch.Width, scratch.Height, rgba.data());
        const float inv = 1.0f / static_cast<float>(Size);
        glyph.Uv = {static_cast<float>(x) * inv, static_cast<float>(y) * inv, static_cast<float>(x + scratch.Width) * inv,
                    static_cast<float>(y + scratch.Height) * inv};
        glyph.SizePixels = {static_cast<float>(scratch.Width), static_cast<float>(scratch.Height)};
        // Turns the top edge into the bottom one: Top 20 with Height 26 gives -6, six pixels below
        // the baseline.
        glyph.OffsetPixels = {static_cast<float>(scratch.Left), static_cast<float>(scratch.Top - scratch.Height)};
        glyph.HasPicture = true;
    }
    // A character without a picture, such as a space, is stored too, so the rasterizer is not
    // asked again. The returns of `missing` above store nothing, so a glyph refused for lack of
    // room is tried again after the wipe.
    return glyphs.emplace(key, glyph).first->second;
}

} // namespace Engine
