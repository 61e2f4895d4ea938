#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/Color.h"

namespace Engine {

/// An RGBA8 picture with rows from the top down (as image files store them): screenshots and
/// rendered text.
struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    RgbaImage() = default;
    RgbaImage(int width, int height) : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height * 4, 0) {}

    bool Empty() const { return Width <= 0 || Height <= 0; }
    /// (x, y) from the top-left corner; out of range gives clear.
    Color At(int x, int y) const;
    /// Writes a PNG file; logs and returns false when the file cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
};

} // namespace Engine
