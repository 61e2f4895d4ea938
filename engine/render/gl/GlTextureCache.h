#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/gl/FontSet.h"
#include "engine/render/gl/Gl.h"

namespace Engine {

/// GL copies of the engine's textures and of rendered text. A texture is uploaded when first drawn
/// and again only when its Version() moved; entries whose texture is gone, and text not drawn for
/// a while, are dropped by `Collect`. Main thread, with the context current.
class GlTextureCache {
public:
    explicit GlTextureCache(FontSet& fonts);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture for `texture`; a white 1 x 1 texture for null.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint White() const { return white; }

    struct TextTexture {
        GLuint Id = 0;
        int Width = 0;
        int Height = 0;
    };
    /// White text with coverage in alpha, `pixelSize` pixels per em; Id 0 for empty text.
    const TextTexture& Text(const std::string& utf8, int pixelSize, bool bold);

    /// Called once per frame: forgets textures whose source is gone and text unused for 5 s.
    void Collect(std::uint64_t frame);

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    struct TextEntry {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };

    FontSet& fonts;
    GLuint white = 0;
    std::unordered_map<const Texture*, Entry> textures;
    std::unordered_map<std::string, TextEntry> texts;
    std::uint64_t frame = 0;
};

} // namespace Engine
