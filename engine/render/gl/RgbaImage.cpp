/*
 * Reads single pixels out of a tightly packed RGBA image and writes the whole of it as a PNG.
 */
#include "engine/render/gl/RgbaImage.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace Engine {

Color RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return Color::Clear();
    // Four bytes a pixel, row by row: in an image 10 wide, (3, 2) starts at (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return Color::FromBytes(Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]);
}

bool RgbaImage::SavePng(const std::filesystem::path& file) const {
    if (Empty()) {
        Log::Error("Cannot write \"{}\": the image is empty", file.string());
        return false;
    }
    // A folder that cannot be made shows up as a failed write below.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!stbi_write_png(file.string().c_str(), Width, Height, 4, Pixels.data(), Width * 4)) {
        Log::Error("Cannot write the picture \"{}\"", file.string());
        return false;
    }
    return true;
}

} // namespace Engine
