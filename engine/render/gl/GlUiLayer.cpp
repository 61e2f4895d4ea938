/*
 * Puts the user interface on screen from one draw list. Draw copies all the vertices into a single
 * stream buffer, then walks the batches in list order, so later ones blend over earlier ones. Each
 * batch is cut into runs of triangles that read the same texture in the same way, and GL state is
 * touched only where a run differs from the one before. Model batches hand control to a callback,
 * after which the layer's state is set up afresh.
 */
#include "engine/render/gl/GlUiLayer.h"

#include <algorithm>

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

GlUiLayer::GlUiLayer(GlTextureCache& t) : textures(t) {
    // On failure the second program is not built either, so Ready() stays false and Draw returns
    // before it uses the buffers and samplers left at 0.
    if (!program.Build("ui", GlShaders::UiVertex, GlShaders::UiFragment)) return;
    screenSizeUniform = program.Uniform("uScreenSize");
    program.Use();
    glUniform1i(program.Uniform("uTexture"), 0);
    // The atlas is read through a sampler of its own (filtered, clamped); a batch's own texture
    // keeps the sampling it was made with.
    if (pictureProgram.Build("ui pictures", GlShaders::UiVertex, GlShaders::TextureReadFragment)) {
        pictureScreenSizeUniform = pictureProgram.Uniform("uScreenSize");
        pictureProgram.Use();
        glUniform1i(pictureProgram.Uniform("uTexture"), 0);
        program.Use();
    }
    // Pictures are read texel for texel: unfiltered.
    glGenSamplers(1, &pictureSampler);
    glSamplerParameteri(pictureSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(pictureSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(pictureSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(pictureSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &atlasSampler);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(atlasSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The vertex array records the buffer bound now along with each pointer, so Draw can give that
    // buffer new storage without describing the attributes again.
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, U)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, Rgba)));
    glBindVertexArray(0);
}

GlUiLayer::~GlUiLayer() {
    glDeleteSamplers(1, &atlasSampler);
    glDeleteSamplers(1, &pictureSampler);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer);
}

// Sets all the state a run needs and ends on the atlas program and blending, which is why Draw
// resets `currentRun` to Run::Atlas after it. Uniforms belong to a program, so the screen size
// goes to both.
void GlUiLayer::Bind(int widthPixels, int heightPixels) {
    const auto w = static_cast<float>(widthPixels), h = static_cast<float>(heightPixels);
    pictureProgram.Use();
    glUniform2f(pictureScreenSizeUniform, w, h);
    program.Use();
    glBindVertexArray(vao);
    glUniform2f(screenSizeUniform, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has a factor of its own so that coverage adds up in the target: 0.5 over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlUiLayer::Use(Run run) {
    if (run == Run::Picture) {
        pictureProgram.Use();
        // Premultiplied colour already carries its alpha; weighting it by alpha again would darken
        // soft edges.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        program.Use();
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

int GlUiLayer::Draw(const UiDrawList& list, int widthPixels, int heightPixels, const ModelDrawer& drawModels) {
    if (!Ready() || list.BatchCount() == 0) return 0;
    const auto& vertices = list.Vertices();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (!vertices.empty()) {
        if (vertices.size() > capacity) {
            // Counted in vertices. At least doubling keeps a slowly growing list from reallocating
            // each frame: 1001 vertices after a capacity of 1000 make room for 2000.
            capacity = std::max(vertices.size(), capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data());
    }
    int draws = 0;
    bool bound = false;
    // What texture unit 0 holds now (0: nothing yet) with which sampler, and how the run before
    // was drawn.
    GLuint current = 0, currentSampler = 0;
    Run currentRun = Run::Atlas;
    const GLuint atlas = textures.Get(list.Atlas());
    for (int i = 0; i < list.BatchCount(); ++i) {
        const UiDrawList::Batch& batch = list.BatchAt(i);
        if (batch.Type == UiDrawList::Kind::Models) {
            if (drawModels && batch.View) {
                // A bound sampler overrides a texture's own parameters, so it must be off before
                // the models are drawn.
                glBindSampler(0, 0);
                glActiveTexture(GL_TEXTURE0);
                draws += drawModels(*batch.View, batch.Viewport, batch.Clip);
                // The callback may leave any program, vertex array or texture bound, so forget
                // what was known and let the next triangles bind everything again.
                bound = false;
                current = 0;
                currentSampler = 0;
            }
            continue;
        }
        if (batch.VertexCount == 0) continue;
        if (!bound) {
            Bind(widthPixels, heightPixels);
            glActiveTexture(GL_TEXTURE0);
            bound = true;
            currentRun = Run::Atlas;
        }
        // A batch reads the atlas and at most one texture of its own: one draw for each run of
        // triangles read the same way.
        const GLuint own = batch.Own ? textures.Get(batch.Own) : atlas;
        // The first vertex speaks for its whole triangle. Slots are floats, hence the half-step
        // margins, and Picture is tested first because it has to be the larger value.
        const auto runOf = [&](int vertex) {
            const float slot = vertices[static_cast<std::size_t>(vertex)].Slot;
            if (slot > UiDrawList::Picture - 0.5f) return Run::Picture;
            return slot > UiDrawList::OwnTexture - 0.5f ? Run::Own : Run::Atlas;
        };
        const int end = batch.FirstVertex + batch.VertexCount;
        // Four triangles reading atlas, atlas, own, atlas become three draws, of 6, 3 and 3
        // vertices; they are not regrouped by texture, since that would change what covers what.
        for (int first = batch.FirstVertex; first < end;) {
            const Run run = runOf(first);
            int last = first + 3;
            while (last < end && runOf(last) == run) last += 3;
            const GLuint texture = run == Run::Own ? own : run == Run::Picture ? textures.Get(list.Pictures()) : atlas;
            const GLuint sampler = run == Run::Own ? 0 : run == Run::Picture ? pictureSampler : atlasSampler;
            // Both are compared, because the same texture can be wanted with another sampler.
            if (texture != current || sampler != currentSampler) {
                glBindTexture(GL_TEXTURE_2D, texture);
                glBindSampler(0, sampler);
                current = texture;
                currentSampler = sampler;
            }
            if (run != currentRun) {
                Use(run);
                currentRun = run;
            }
            // `last` moves in threes and could pass the end if the count were no multiple of
            // three.
            glDrawArrays(GL_TRIANGLES, first, std::min(last, end) - first);
            ++draws;
            first = last;
        }
    }
    // The rest of the renderer binds textures with their own sampling.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    // With depth writes off, a later glClear would leave the depth buffer untouched.
    glDepthMask(GL_TRUE);
    return draws;
}

} // namespace Engine
