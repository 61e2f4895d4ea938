/*
 * Builds an offscreen colour texture and copies it to the window. The constructor compiles the
 * copy program and uploads the quad; `Prepare` then makes the textures and framebuffers for a
 * given size, the two Bind methods choose where drawing lands, and `Present` draws the texture to
 * framebuffer 0. `ready` gates the Bind methods and `Present`, so they do nothing until `Prepare`
 * has succeeded. `failed` is never cleared: after one failure `Prepare` keeps returning false
 * without trying GL again.
 */
#include "engine/render/gl/GlFrameTarget.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaders.h"

namespace Engine {

GlFrameTarget::GlFrameTarget() {
    if (!copy.Build("frame copy", GlShaders::FrameCopyVertex, GlShaders::TextureReadFragment)) {
        failed = true;
        return;
    }
    frameUniform = copy.Uniform("uTexture");
    // Two triangles that share their diagonal, corner for corner: what a rasterizer recognises as
    // one rectangle.
    const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadBuffer);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

GlFrameTarget::~GlFrameTarget() {
    Release();
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadBuffer);
}

void GlFrameTarget::Release() {
    // Goes by the names alone, so it can also clean up a half-made target after a failed
    // `Prepare`. Zeroing them makes a second call harmless.
    if (withDepth) glDeleteFramebuffers(1, &withDepth);
    if (colourOnly) glDeleteFramebuffers(1, &colourOnly);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (colour) glDeleteTextures(1, &colour);
    withDepth = colourOnly = depth = colour = 0;
    ready = false;
}

bool GlFrameTarget::Prepare(int w, int h) {
    if (w <= 0 || h <= 0 || failed) return false;
    // `Release` leaves the old width and height in place, so `ready` must be tested too before the
    // sizes can count as a match.
    if (ready && w == width && h == height) return true;
    Release();
    width = w;
    height = h;
    const bool es = GlProgram::IsEs();
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // Blue first on desktop GL, like the window's own pixels (see GlTextureCache).
    glTexImage2D(GL_TEXTURE_2D, 0, es ? GL_RGBA8 : GL_RGBA, w, h, 0, es ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level only. GL's default minifying filter expects mipmaps and would
    // leave it incomplete, so the filter has to be set here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &withDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, withDepth);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool depthComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &colourOnly);
    glBindFramebuffer(GL_FRAMEBUFFER, colourOnly);
    // The same texture as in `withDepth`, so switching framebuffers within a frame keeps what has
    // been drawn so far.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    const bool colourComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A newly made target leaves the window bound, while the early return for an unchanged size
    // leaves the binding alone. Callers choose with a Bind method afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!depthComplete || !colourComplete) {
        Log::Error("The frame's offscreen target ({} x {}) cannot be made: drawing to the window, without depth", w, h);
        Release();
        failed = true;
        return false;
    }
    ready = true;
    return true;
}

void GlFrameTarget::BindWithDepth() const {
    if (ready) glBindFramebuffer(GL_FRAMEBUFFER, withDepth);
}

void GlFrameTarget::BindColourOnly() const {
    if (ready) glBindFramebuffer(GL_FRAMEBUFFER, colourOnly);
}

void GlFrameTarget::Present() {
    if (!ready) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The copy must replace every window pixel, so whatever blending, depth, scissor or culling
    // state the frame left behind is switched off. It stays off afterwards.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    copy.Use();
    glUniform1i(frameUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    // A sampler object bound to unit 0 would override the texture's own nearest filter and
    // clamping.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, colour);
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Engine
