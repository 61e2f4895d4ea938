#include "engine/render/gl/GlUiLayer.h"

#include <algorithm>

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

GlUiLayer::GlUiLayer(GlTextureCache& t) : textures(t) {
    if (!program.Build("ui", GlShaders::UiVertex, GlShaders::UiFragment)) return;
    screenSizeUniform = program.Uniform("uScreenSize");
    program.Use();
    glUniform1i(program.Uniform("uTexture"), 0);
    // The atlas is read through a sampler of its own (filtered, clamped); a batch's own texture
    // keeps the sampling it was made with.
    glGenSamplers(1, &atlasSampler);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, U)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, Rgba)));
    glBindVertexArray(0);
}

GlUiLayer::~GlUiLayer() {
    glDeleteSamplers(1, &atlasSampler);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer);
}

void GlUiLayer::Bind(int widthPixels, int heightPixels) {
    program.Use();
    glBindVertexArray(vao);
    glUniform2f(screenSizeUniform, static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

int GlUiLayer::Draw(const UiDrawList& list, int widthPixels, int heightPixels, const ModelDrawer& drawModels) {
    if (!Ready() || list.BatchCount() == 0) return 0;
    const auto& vertices = list.Vertices();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (!vertices.empty()) {
        if (vertices.size() > capacity) {
            capacity = std::max(vertices.size(), capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data());
    }
    int draws = 0;
    bool bound = false;
    // What texture unit 0 holds now: 0 nothing yet, else the texture (the atlas with its sampler).
    GLuint current = 0;
    const GLuint atlas = textures.Get(list.Atlas());
    for (int i = 0; i < list.BatchCount(); ++i) {
        const UiDrawList::Batch& batch = list.BatchAt(i);
        if (batch.Type == UiDrawList::Kind::Models) {
            if (drawModels && batch.View) {
                glBindSampler(0, 0);
                glActiveTexture(GL_TEXTURE0);
                draws += drawModels(*batch.View, batch.Viewport, batch.Clip);
                bound = false;
                current = 0;
            }
            continue;
        }
        if (batch.VertexCount == 0) continue;
        if (!bound) {
            Bind(widthPixels, heightPixels);
            glActiveTexture(GL_TEXTURE0);
            bound = true;
        }
        // A batch reads the atlas and at most one texture of its own: one draw for each run of
        // triangles that reads the same one.
        const GLuint own = batch.Own ? textures.Get(batch.Own) : atlas;
        const int end = batch.FirstVertex + batch.VertexCount;
        for (int first = batch.FirstVertex; first < end;) {
            const bool readsOwn = vertices[static_cast<std::size_t>(first)].Slot > UiDrawList::AtlasSmooth + 0.5f;
            int last = first + 3;
            while (last < end && (vertices[static_cast<std::size_t>(last)].Slot > UiDrawList::AtlasSmooth + 0.5f) == readsOwn)
                last += 3;
            const GLuint texture = readsOwn ? own : atlas;
            if (texture != current) {
                glBindTexture(GL_TEXTURE_2D, texture);
                glBindSampler(0, readsOwn ? 0 : atlasSampler);
                current = texture;
            }
            glDrawArrays(GL_TRIANGLES, first, std::min(last, end) - first);
            ++draws;
            first = last;
        }
    }
    // The rest of the renderer binds textures with their own sampling.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return draws;
}

} // namespace Engine
