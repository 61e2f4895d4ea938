#include "engine/render/gl/GlUiLayer.h"

#include <algorithm>
#include <string>

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

GlUiLayer::GlUiLayer(GlTextureCache& t) : textures(t) {
    if (!program.Build("ui", GlShaders::UiVertex, GlShaders::UiFragment)) return;
    screenSizeUniform = program.Uniform("uScreenSize");
    program.Use();
    for (int i = 0; i < UiDrawList::MaxTextures; ++i) {
        const std::string name = "uTexture" + std::to_string(i);
        glUniform1i(program.Uniform(name.c_str()), i);
    }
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
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, ClipX0)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, Slot)));
    glBindVertexArray(0);
}

GlUiLayer::~GlUiLayer() {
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
    for (int i = 0; i < list.BatchCount(); ++i) {
        const UiDrawList::Batch& batch = list.BatchAt(i);
        if (batch.Type == UiDrawList::Kind::Models) {
            if (drawModels && batch.View) {
                draws += drawModels(*batch.View, batch.Viewport, batch.Clip);
                bound = false;
            }
            continue;
        }
        if (batch.VertexCount == 0) continue;
        if (!bound) {
            Bind(widthPixels, heightPixels);
            bound = true;
        }
        for (int t = 0; t < UiDrawList::MaxTextures; ++t) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + t));
            const auto& texture = t < batch.TextureCount ? batch.Textures[static_cast<std::size_t>(t)] : nullptr;
            glBindTexture(GL_TEXTURE_2D, textures.Get(texture ? texture : list.Atlas()));
        }
        glDrawArrays(GL_TRIANGLES, batch.FirstVertex, batch.VertexCount);
        ++draws;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return draws;
}

} // namespace Engine
