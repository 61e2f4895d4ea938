#pragma once

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlProgram.h"

namespace Engine {

/// Where a frame is drawn before it reaches the window: one colour texture seen through two
/// framebuffers. The scene's cameras (and the interface's model views) draw through the one with
/// a depth buffer; the flat interface draws through the one without. A software rasterizer keeps
/// its fast path for framebuffers without depth: there it fills upright rectangles a row at a
/// time in 8 bits instead of pixel by pixel in floating point, which takes a third off what the
/// interface costs there (see bench/README.md). `Present` copies the colour to the window with one upright quad
/// (the window needs no depth buffer of its own) and leaves the window's framebuffer bound, for
/// pictures of the screen. Made and used on the main thread with the context current.
class GlFrameTarget {
public:
    GlFrameTarget();
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    /// Sizes the target for a frame of `width` × `height` pixels (made again only when that
    /// changes). False when the GL cannot make it; the frame then goes to the window directly.
    bool Prepare(int width, int height);
    void BindWithDepth() const;
    void BindColourOnly() const;
    /// Copies the frame to the window's framebuffer and binds that.
    void Present();

private:
    void Release();

    GlProgram copy;
    GLint frameUniform = -1;
    GLuint quadVao = 0;
    GLuint quadBuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    GLuint withDepth = 0;
    GLuint colourOnly = 0;
    int width = 0;
    int height = 0;
    bool ready = false;
    bool failed = false;
};

} // namespace Engine
