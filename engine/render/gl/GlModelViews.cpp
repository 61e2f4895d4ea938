// The interface's 3D model views: the renderer's part of drawing the user interface (the models
// of a ModelView, between the triangles before and after it).

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/ModelView.h"

namespace Engine {

std::uint32_t GlRenderer::SceneMask(const Camera& camera) { return camera.CullingMask() & ~Layers::MaskOf(Layers::UI); }

int GlRenderer::DrawModelView(ModelView& view, const Rect2D& viewport, const Rect2D& clip, int width, int height) {
    if (!modelWorld || viewport.Width < 1.0f || viewport.Height < 1.0f || clip.Width < 1.0f || clip.Height < 1.0f) return 0;
    const Transform& anchor = view.GetTransform();
    const glm::mat4 viewMatrix = view.ViewMatrix();
    // The instances carry world matrices; the view's camera lives in the view object's own space.
    const glm::mat4 viewProjection =
        view.ProjectionMatrix(viewport.Width / viewport.Height) * viewMatrix * anchor.WorldToLocalMatrix();
    const glm::vec3 eye = anchor.TransformPoint(glm::vec3(glm::inverse(viewMatrix)[3]));
    const glm::vec3 light = glm::normalize(anchor.TransformDirection(view.LightDirection()));
    const glm::vec3 white(1.0f), ambient(view.Ambient().r, view.Ambient().g, view.Ambient().b);
    const glm::vec2 noFog(0.0f);

    frameTarget.BindWithDepth();
    glViewport(static_cast<GLint>(std::lround(viewport.X)), static_cast<GLint>(std::lround(viewport.Y)),
               static_cast<GLsizei>(std::lround(viewport.Width)), static_cast<GLsizei>(std::lround(viewport.Height)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(clip.X)), static_cast<GLint>(std::floor(clip.Y)),
              static_cast<GLsizei>(std::ceil(clip.XMax()) - std::floor(clip.X)),
              static_cast<GLsizei>(std::ceil(clip.YMax()) - std::floor(clip.Y)));
    // The models meet only each other: the depth of the scene behind the interface is gone.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshProgram& variant : meshPrograms) {
        variant.Program.Use();
        const MeshUniforms& u = variant.Uniforms;
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(u.cameraPosition, 1, &eye[0]);
        glUniform3fv(u.lightDirection, 1, &light[0]);
        glUniform3fv(u.lightColor, 1, &white[0]);
        glUniform3fv(u.ambient, 1, &ambient[0]);
        glUniform3fv(u.fogColor, 1, &white[0]);
        glUniform2fv(u.fog, 1, &noFog[0]);
    }
    currentMesh = &meshPrograms.back().Program;
    const glm::vec2 fogBefore = fogRange;
    fogRange = glm::vec2(0.0f);

    int draws = 0;
    const std::uint32_t mask = view.CullingMask();
    for (const auto& owned : batches.All()) {
        const GlBatch& batch = *owned;
        if (!(mask & Layers::MaskOf(batch.Layer)) || batch.Count() == 0) continue;
        if (batch.Mode == Shading::Transparent || batch.Mode == Shading::Additive) continue;
        const GlMesh* gl = nullptr;
        // Runs of this view's instances, each one draw (there is no base instance to start at:
        // the instance attributes are pointed at the run instead).
        for (int i = 0; i < batch.Count();) {
            if (!batch.Transforms[static_cast<std::size_t>(i)]->IsChildOf(anchor)) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < batch.Count() && batch.Transforms[static_cast<std::size_t>(end)]->IsChildOf(anchor)) ++end;
            if (!gl) gl = UseBatchProgram(batch);
            if (!gl) break;
            glBindVertexArray(batch.ShadowVao);
            GlBatches::PointInstanceAttributes(batch.InstanceBuffer, static_cast<std::size_t>(i));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->IndexBuffer);
            glDrawElementsInstanced(GL_TRIANGLES, gl->IndexCount, GL_UNSIGNED_INT, nullptr, end - i);
            ++draws;
            stats.Triangles += gl->IndexCount / 3 * (end - i);
            i = end;
        }
    }
    glBindVertexArray(0);
    fogRange = fogBefore;
    currentMesh = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    frameTarget.BindColourOnly();
    return draws;
}

} // namespace Engine
