/*
 * Holds the pixel bytes and sampling flags and records what changed at which version. Region
 * writes log their row span in a small ring, while every other change moves wholeChange up to the
 * new version. RowsChangedSince combines the two to tell whether a partial upload is enough.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::uint8_t ToByte(float channel) {
    // Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Texture::Texture(std::string textureName, int widthPixels, int heightPixels, const Color& fill)
    : name(std::move(textureName)), width(std::max(widthPixels, 0)), height(std::max(heightPixels, 0)) {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
}

Texture Texture::Solid(std::string name, const Color& color) { return Texture(std::move(name), 1, 1, color); }

void Texture::SetPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t> rgba) {
    // Negative sizes are ruled out first, because the casts to an unsigned type would turn them
    // into huge numbers.
    if (widthPixels < 0 || heightPixels < 0 ||
        rgba.size() != static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels) * 4) {
        Log::Error("Texture \"{}\": {} bytes do not make a {}x{} RGBA image", name, rgba.size(), widthPixels, heightPixels);
        return;
    }
    width = widthPixels;
    height = heightPixels;
    pixels = std::move(rgba);
    wholeChange = ++version;
}

void Texture::SetRegion(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (!rgba || w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        // Clips row by row, while the source index still counts from the block's own corner, so a
        // cut-off block keeps its alignment.
        if (ty < 0 || ty >= height) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width) continue;
            const std::size_t to = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)) * 4;
            const std::size_t from = (static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)) * 4;
            for (int k = 0; k < 4; ++k) pixels[to + static_cast<std::size_t>(k)] = rgba[from + static_cast<std::size_t>(k)];
        }
    }
    ++version;
    // Clips the span to the image: y = -2 and h = 5 in a texture 8 rows high give rows 0 to 2. A
    // block wholly outside gives last below first, yet still takes a version.
    const int first = std::max(y, 0), last = std::min(y + h, height) - 1;
    regionChanges[version % RememberedRegions] = {version, first, last};
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    pixels[i] = ToByte(color.r);
    pixels[i + 1] = ToByte(color.g);
    pixels[i + 2] = ToByte(color.b);
    pixels[i + 3] = ToByte(color.a);
    wholeChange = ++version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

void Texture::SetWrap(TextureWrap value) {
    if (wrap == value) return;
    wrap = value;
    // A flag change has no row span, so it counts as a whole change and RowsChangedSince refuses
    // any older version.
    wholeChange = ++version;
}

void Texture::SetFilter(TextureFilter value) {
    if (filter == value) return;
    filter = value;
    wholeChange = ++version;
}

void Texture::SetMipmaps(bool value) {
    if (mipmaps == value) return;
    mipmaps = value;
    wholeChange = ++version;
}

void Texture::SetColorTable(bool value) {
    if (colorTable == value) return;
    colorTable = value;
    wholeChange = ++version;
}

bool Texture::RowsChangedSince(std::uint64_t since, int& firstRow, int& lastRow) const {
    // Also false when `since` is already current, so callers should compare versions before taking
    // false as a need for a full upload.
    if (since < wholeChange || since >= version || version - since > RememberedRegions) return false;
    firstRow = height;
    lastRow = -1;
    // Merges the spans into one range, gaps included: rows 2 to 3 and then row 6 give 2 to 6. The
    // outputs are meaningful only when the result is true.
    for (std::uint64_t v = since + 1; v <= version; ++v) {
        const RegionChange& change = regionChanges[v % RememberedRegions];
        if (change.Version != v) return false;
        firstRow = std::min(firstRow, change.First);
        lastRow = std::max(lastRow, change.Last);
    }
    return true;
}

} // namespace Engine
