#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace Engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

/// An RGBA8 image in memory, rows from the bottom up (texture coordinate v = 0 is row 0), as GL
/// expects. Every change bumps `Version()`, so a backend uploads it again only after a change.
class Texture {
public:
    /// A `widthPixels` x `heightPixels` image filled with `fill` (negative sizes count as 0).
    Texture(std::string name, int widthPixels, int heightPixels, const Color& fill = Color::White());

    /// A 1 x 1 texture of one colour.
    static Texture Solid(std::string name, const Color& color);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Width() const { return width; }
    int Height() const { return height; }

    /// Four bytes per pixel (r, g, b, a), row after row.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    /// Replaces the image. `rgba` must hold width x height x 4 bytes; otherwise the call logs an
    /// error and changes nothing.
    void SetPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t> rgba);
    /// Out-of-range coordinates are ignored (Set) or give clear (Get).
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    /// Copies a `w` x `h` block of RGBA bytes (rows bottom-up, like the image) to (x, y); the part
    /// outside the image is left out. One version step for the whole block.
    void SetRegion(int x, int y, int w, int h, const std::uint8_t* rgba);

    TextureWrap Wrap() const { return wrap; }
    void SetWrap(TextureWrap value);
    TextureFilter Filter() const { return filter; }
    void SetFilter(TextureFilter value);
    bool Mipmaps() const { return mipmaps; }
    void SetMipmaps(bool value);
    /// A table of colours rather than a picture: every face reads one colour of it (its corners
    /// all at the same coordinates), so a renderer may look it up at the corners instead of in
    /// every pixel. Textures of a few texels a side are taken as tables anyway.
    bool IsColorTable() const { return colorTable; }
    void SetColorTable(bool value);

    /// Grows by one with every change of pixels or sampling flags.
    std::uint64_t Version() const { return version; }
    /// The rows (`firstRow` to `lastRow`) that `SetRegion` changed after version `since` (what a
    /// backend sent last): true when nothing else changed since, and those changes are among the
    /// last `RememberedRegions`, so that sending those rows again is enough. `lastRow` is below
    /// `firstRow` when the regions fell outside the image.
    bool RowsChangedSince(std::uint64_t since, int& firstRow, int& lastRow) const;
    static constexpr int RememberedRegions = 32;

private:
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;
    bool mipmaps = true;
    bool colorTable = false;
    std::uint64_t version = 1;
    // The version of the last change that was not a region's, and the last regions' rows.
    std::uint64_t wholeChange = 1;
    struct RegionChange {
        std::uint64_t Version = 0;
        int First = 0, Last = -1;
    };
    std::array<RegionChange, RememberedRegions> regionChanges{};
};

} // namespace Engine
