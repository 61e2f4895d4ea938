#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/render/MipChain.h"
#include "engine/render/gl/GlProgram.h"

namespace Engine {
namespace {

// `bytes` of red-first pixels, blue first.
std::vector<std::uint8_t> BlueFirst(const std::uint8_t* rgba, std::size_t bytes) {
    std::vector<std::uint8_t> bgra(bytes);
    for (std::size_t i = 0; i < bytes; i += 4) {
        bgra[i] = rgba[i + 2];
        bgra[i + 1] = rgba[i + 1];
        bgra[i + 2] = rgba[i];
        bgra[i + 3] = rgba[i + 3];
    }
    return bgra;
}

// Desktop GL gets its textures blue first (the window's own order) with an unsized internal
// format, so that the driver keeps them in that order: a software rasterizer reads only such
// textures on its fast path for upright rectangles (see GlFrameTarget). GLES 3.0 has no such
// format and keeps red first.
void TexImage(GLint level, int width, int height, const std::uint8_t* rgba) {
    if (GlProgram::IsEs()) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return;
    }
    const std::vector<std::uint8_t> bgra =
        rgba ? BlueFirst(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) : std::vector<std::uint8_t>();
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, rgba ? bgra.data() : nullptr);
}

// Level 0 from `rgba` into the bound texture and, with `mipmaps`, every smaller level down to
// 1 x 1, made here rather than by glGenerateMipmap (see HalfSize). Without pixels there is no
// chain to make; the caller then samples level 0 alone.
void UploadLevels(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexImage(0, width, height, rgba);
    if (!mipmaps || rgba == nullptr) return;
    MipLevel level;
    for (GLint index = 1; width > 1 || height > 1; ++index) {
        level = HalfSize(width, height, level.Pixels.empty() ? rgba : level.Pixels.data());
        width = level.Width;
        height = level.Height;
        TexImage(index, width, height, level.Pixels.data());
    }
}

void Upload(GLuint id, const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    const std::uint8_t* rgba = texture.Pixels().empty() ? nullptr : texture.Pixels().data();
    const bool mipmaps = rgba != nullptr && texture.Mipmaps() && texture.Width() > 1 && texture.Height() > 1;
    UploadLevels(texture.Width(), texture.Height(), rgba, mipmaps);
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const bool bilinear = texture.Filter() == TextureFilter::Bilinear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? (bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                            : (bilinear ? GL_LINEAR : GL_NEAREST));
}

void UploadRows(GLuint id, const Texture& texture, int first, int last) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int width = texture.Width(), rows = last - first + 1;
    const std::uint8_t* rgba = texture.Pixels().data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(width) * 4;
    if (GlProgram::IsEs()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return;
    }
    const std::vector<std::uint8_t> bgra = BlueFirst(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, rows, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
}

} // namespace

GlTextureCache::GlTextureCache(FontSet& f) : fonts(f) {
    glGenTextures(1, &white);
    Upload(white, Texture("White", 1, 1, Color::White()));
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : textures) glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : texts)
        if (entry.texture.Id) glDeleteTextures(1, &entry.texture.Id);
    glDeleteTextures(1, &white);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return white;
    Entry& entry = textures[texture.get()];
    // The address may belong to a new texture once the old one is gone.
    if (entry.source.lock() != texture) {
        entry.source = texture;
        entry.version = 0;
    }
    if (!entry.id) glGenTextures(1, &entry.id);
    if (entry.version != texture->Version()) {
        // Only rows changed since (a glyph or a picture added to the atlas): send those again.
        int first = 0, last = -1;
        if (entry.version != 0 && !texture->Mipmaps() && texture->RowsChangedSince(entry.version, first, last)) {
            if (last >= first) UploadRows(entry.id, *texture, first, last);
        } else {
            Upload(entry.id, *texture);
        }
        entry.version = texture->Version();
    }
    return entry.id;
}

const GlTextureCache::TextTexture& GlTextureCache::Text(const std::string& utf8, int pixelSize, bool bold) {
    std::string key = utf8;
    key.push_back('\0');
    key += std::to_string(pixelSize);
    key.push_back(bold ? 'b' : 'r');
    TextEntry& entry = texts[key];
    entry.lastUsed = frame;
    if (entry.texture.Id || utf8.empty()) return entry.texture;
    RgbaImage image = fonts.Render(utf8, pixelSize, bold);
    if (image.Empty()) return entry.texture;
    // GL wants the bottom row first.
    std::vector<std::uint8_t> flipped(image.Pixels.size());
    const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
    for (int y = 0; y < image.Height; ++y)
        std::copy_n(image.Pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(image.Height - 1 - y)));
    glGenTextures(1, &entry.texture.Id);
    glBindTexture(GL_TEXTURE_2D, entry.texture.Id);
    UploadLevels(image.Width, image.Height, flipped.data(), true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    entry.texture.Width = image.Width;
    entry.texture.Height = image.Height;
    return entry.texture;
}

void GlTextureCache::Collect(std::uint64_t frameNumber) {
    frame = frameNumber;
    if (frame % 60 != 0) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastUsed > 300) {
            if (it->second.texture.Id) glDeleteTextures(1, &it->second.texture.Id);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine
