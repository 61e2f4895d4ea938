#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl/Draw2D.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlProgram.h"

namespace Engine {

class GlTextureCache;

/// Draws a Draw2D list over the frame: one vertex buffer for the whole list, one draw per run of
/// commands that share a texture. Main thread, context current.
class GlOverlay {
public:
    explicit GlOverlay(GlTextureCache& textures);
    ~GlOverlay();
    GlOverlay(const GlOverlay&) = delete;
    GlOverlay& operator=(const GlOverlay&) = delete;

    bool Ready() const { return program.Id() != 0; }
    /// Returns the number of draw calls made.
    int Draw(const Draw2D& list, int widthPixels, int heightPixels);

private:
    struct Vertex {
        float X, Y, U, V;
        std::uint8_t Rgba[4];
        float LocalX, LocalY, HalfWidth, HalfHeight;
        float Radius, Mode;
    };
    void Quad(const Rect2D& area, const glm::vec4& uv, const Color& color, float radius, bool rounded);

    GlTextureCache& textures;
    GlProgram program;
    GLint screenSizeUniform = -1;
    GLuint vao = 0, buffer = 0;
    std::size_t capacity = 0;
    std::vector<Vertex> vertices;
    struct Run {
        GLuint Texture;
        int First;
        int Count;
    };
    std::vector<Run> runs;
};

} // namespace Engine
