/*
 * Draws one frame of a scene with OpenGL: instanced mesh batches, blob shadows, sky, particles and
 * labels, then the overlay and the interface. Render updates the batches and picks the shadow
 * casters once, then passes the cameras in depth order to DrawCamera. There SetMeshUniforms has to
 * run first, because it leaves the eye, fog range and shadow slope in members that the batch and
 * shadow passes read, and SortOpaque has to fill the order that both of those passes walk.
 * currentMesh remembers the bound mesh program, so it is reset once another program has been
 * bound.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/core/Layers.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/gl/GlShaders.h"

namespace Engine {
namespace {

/// The six planes of a view-projection matrix (normals pointing inwards).
struct Frustum {
    glm::vec4 Planes[6];

    explicit Frustum(const glm::mat4& m) {
        // After transposing, t[0] to t[3] are the matrix's rows. The dot product of t[3] + t[0]
        // with a point is clip.w + clip.x, which is at least 0 on the inner side of the left
        // plane; the others follow the same way. The planes are not normalised, which is fine as
        // long as just the sign of the result is used.
        const glm::mat4 t = glm::transpose(m);
        Planes[0] = t[3] + t[0];
        Planes[1] = t[3] - t[0];
        Planes[2] = t[3] + t[1];
        Planes[3] = t[3] - t[1];
        Planes[4] = t[3] + t[2];
        Planes[5] = t[3] - t[2];
    }
    // Tests the corner lying farthest along the plane's normal: if even that one is outside, so is
    // the whole box. For the plane (1, 0, 0, 1) and a box from x = -3 to -2 the corner is at -2,
    // giving -1, so the box is rejected. A box outside near a frustum edge can still pass, which
    // costs a draw but loses nothing visible.
    bool Sees(const Bounds& b) const {
        for (const glm::vec4& p : Planes) {
            const glm::vec3 far(p.x >= 0 ? b.Max.x : b.Min.x, p.y >= 0 ? b.Max.y : b.Min.y, p.z >= 0 ? b.Max.z : b.Min.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
        }
        return true;
    }
};

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

/// Distance from `point` to the nearest point of `b` (0 inside it).
float DistanceTo(const Bounds& b, const glm::vec3& point) {
    // Clamping each axis moves the point onto the box: for a box from 0 to 2 and the point (5, 1,
    // 1) the nearest is (2, 1, 1), so the distance is 3.
    const glm::vec3 nearest = glm::clamp(point, b.Min, b.Max);
    return glm::length(point - nearest);
}

// Two boxes overlap when their ranges do on all three axes. The comparisons are inclusive, so
// boxes that merely touch count.
bool Overlaps(const Bounds& a, const Bounds& b) {
    return a.Min.x <= b.Max.x && b.Min.x <= a.Max.x && a.Min.y <= b.Max.y && b.Min.y <= a.Max.y &&
           a.Min.z <= b.Max.z && b.Min.z <= a.Max.z;
}

constexpr int TextRasterPixels = 64;

/// What of `receiver` a blob (`blob`: the caster's x, z, radius and middle height; leaning by
/// `shift` per metre below it) can darken: the blob at each height of the receiver within reach,
/// swept. False when the blob misses it.
bool ShadowFootprint(const glm::vec4& blob, const glm::vec2& shift, const Bounds& receiver, Bounds& out) {
    // Both are depths under the caster's middle: to the receiver's top, or 0 if that is higher,
    // and to its bottom, cut off at ShadowReach. A caster at height 1 over a tile from 0 to 0.2
    // gives 0.8 and 1 when the reach is at least 1. A receiver wholly above the middle has a
    // negative deepest and is refused.
    const float below = std::max(blob.w - receiver.Max.y, 0.0f);
    const float deepest = std::min(blob.w - receiver.Min.y, GlRenderer::ShadowReach);
    if (below > deepest) return false;
    const glm::vec2 centre(blob.x, blob.y);
    const glm::vec2 top = centre + shift * below, bottom = centre + shift * deepest;
    // The blob's centre slides from top to bottom with depth; the box round that line is widened
    // by the radius, held in blob.z. The y of these 2D vectors is the world's z.
    const glm::vec2 low = glm::min(top, bottom) - blob.z, high = glm::max(top, bottom) + blob.z;
    out.Min = glm::max(receiver.Min, glm::vec3(low.x, blob.w - deepest, low.y));
    out.Max = glm::min(receiver.Max, glm::vec3(high.x, blob.w - below, high.y));
    // Height needs no test, since below <= deepest already guarantees a range there.
    return out.Min.x <= out.Max.x && out.Min.z <= out.Max.z;
}

/// The screen rectangle (x, y, width, height in pixels) around `box`; false when it is off screen.
bool ScissorOf(const Bounds& box, const glm::mat4& viewProjection, int width, int height, glm::ivec4& out) {
    glm::vec2 low(1e9f), high(-1e9f);
    bool behind = false;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? box.Max.x : box.Min.x, (corner & 2) ? box.Max.y : box.Min.y,
                          (corner & 4) ? box.Max.z : box.Min.z);
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // Dividing by a w near zero or below it would fling the corner far away or mirror it, so
        // one such corner is enough to give up on projecting the box.
        if (clip.w <= 1e-4f) {
            behind = true;
            break;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    if (behind) {
        // Partly behind the eye: the whole screen.
        low = glm::vec2(-1.0f);
        high = glm::vec2(1.0f);
    } else {
        low = glm::max(low, glm::vec2(-1.0f));
        high = glm::min(high, glm::vec2(1.0f));
        // After clamping, a box entirely to one side of the screen has an empty range on that
        // axis.
        if (low.x >= high.x || low.y >= high.y) return false;
    }
    // Maps -1..1 to pixels from the lower left corner, as glScissor expects, rounding outwards so
    // that no partly covered pixel is cut. At a width of 800, -0.5 to 0.5 becomes 200 to 600, a
    // width of 400.
    const int x0 = static_cast<int>(std::floor((low.x * 0.5f + 0.5f) * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::floor((low.y * 0.5f + 0.5f) * static_cast<float>(height)));
    const int x1 = static_cast<int>(std::ceil((high.x * 0.5f + 0.5f) * static_cast<float>(width)));
    const int y1 = static_cast<int>(std::ceil((high.y * 0.5f + 0.5f) * static_cast<float>(height)));
    out = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
    return true;
}


} // namespace

// The driver's renderer string usually holds more than the name, so the names are searched for
// anywhere in it. The match is case-sensitive.
bool IsSoftwareRasterizer(std::string_view rendererName) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (rendererName.find(cpu) != std::string_view::npos) return true;
    return false;
}

// If a shader fails to build, the constructor stops with ready false and creates none of the
// buffers; Render then clears the frame and skips the scene, the overlay and the interface. The
// glyph rasterizer is registered before that point, whatever becomes of the shaders.
GlRenderer::GlRenderer() : textures(fonts), batches(meshes), overlay(textures), uiLayer(textures) {
    if (fonts.Load()) GlyphAtlas::Shared().SetRasterizer(&glyphs);
    struct VariantSource {
        MeshVariant variant;
        const char* name;
        const char* defines;
    };
    static constexpr VariantSource sources[] = {
        {Textured, "mesh", ""},
        {Table, "mesh (colour table)", "#define VERTEX_TEXTURE 1\n"},
        {FogTable, "mesh (colour table, fog per vertex)", "#define VERTEX_TEXTURE 1\n#define VERTEX_FOG 1\n"},
        {BandedTable, "mesh (colour table, edge bands)", "#define VERTEX_TEXTURE 1\n#define EDGE_BAND 1\n"},
        {BandedFogTable, "mesh (colour table, fog per vertex, edge bands)",
         "#define VERTEX_TEXTURE 1\n#define VERTEX_FOG 1\n#define EDGE_BAND 1\n"},
    };
    ready = true;
    // Each program lands at its variant's index, so the order of the table does not matter. The &&
    // stops building at the first failure, which means that later shaders are not even tried and
    // the log names just the first bad one.
    for (const VariantSource& source : sources) {
        GlProgram& program = meshPrograms[source.variant].Program;
        ready = ready && program.Build(source.name, std::string(source.defines) + GlShaders::MeshVertex,
                                       std::string(source.defines) + GlShaders::MeshFragment);
    }
    ready = ready && skyProgram.Build("sky", GlShaders::SkyVertex, GlShaders::SkyFragment) &&
            billboardProgram.Build("billboard", GlShaders::BillboardVertex, GlShaders::BillboardFragment) &&
            blobProgram.Build("blob", GlShaders::BlobVertex, GlShaders::BlobFragment) &&
            overlay.Ready() && uiLayer.Ready();
    if (!ready) return;
    for (MeshProgram& variant : meshPrograms) {
        const GLuint p = variant.Program.Id();
        variant.Uniforms = {glGetUniformLocation(p, "uViewProjection"), glGetUniformLocation(p, "uTexture"),
                            glGetUniformLocation(p, "uLit"), glGetUniformLocation(p, "uLightDirection"),
                            glGetUniformLocation(p, "uLightColor"), glGetUniformLocation(p, "uAmbient"),
                            glGetUniformLocation(p, "uCameraPosition"), glGetUniformLocation(p, "uFogColor"),
                            glGetUniformLocation(p, "uFog"), glGetUniformLocation(p, "uBand")};
        // Uniform values stay with their program, so the texture unit is set once here and not per
        // frame. glUniform1i writes to the program in use, hence the Use before it.
        variant.Program.Use();
        glUniform1i(variant.Uniforms.texture, 0);
    }
    const GLuint b = blobProgram.Id();
    blob = {glGetUniformLocation(b, "uViewProjection"), glGetUniformLocation(b, "uBlobFog"),
            glGetUniformLocation(b, "uBlob"), glGetUniformLocation(b, "uShadowShift")};
    billboardProgram.Use();
    glUniform1i(billboardProgram.Uniform("uTexture"), 0);

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadBuffer);
    glGenBuffers(1, &billboardBuffer);
    glGenBuffers(1, &shadowBuffer);
    glGenBuffers(1, &shadowIndexBuffer);
    glGenQueries(1, &skyQuery);
    glBindVertexArray(quadVao);
    // Two triangles of a unit square centred on the origin, with shared corners repeated because
    // DrawBillboards draws six vertices without indices.
    const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Attributes 1 to 3 advance once per instance. Their pointers are left unset here:
    // DrawBillboards points them at a different slice for each draw.
    for (GLuint k = 1; k <= 3; ++k) {
        glEnableVertexAttribArray(k);
        glVertexAttribDivisor(k, 1);
    }
    glBindVertexArray(0);
    shadowData.reserve(MaxShadows);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Zero turns HandOffIfDue off, so the extra flushes happen on software rasterizers alone.
    handoffTriangles = name && IsSoftwareRasterizer(name) ? SoftwareHandoffTriangles : 0;
    // Errors returns true when nothing was pending. Any GL error still queued at this point, even
    // one from before this constructor, leaves the renderer not ready.
    ready = GlCheck::Errors("setting up the renderer");
}

GlRenderer::~GlRenderer() {
    // Another renderer may have registered its own rasterizer since; that one must stay. Ours must
    // go, because the shared atlas would otherwise keep a pointer to a destroyed member.
    if (GlyphAtlas::Shared().Rasterizer() == &glyphs) GlyphAtlas::Shared().SetRasterizer(nullptr);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteBuffers(1, &billboardBuffer);
    glDeleteBuffers(1, &shadowBuffer);
    glDeleteBuffers(1, &shadowIndexBuffer);
    glDeleteQueries(1, &skyQuery);
}

void GlRenderer::Render(Scene& scene, int width, int height, const Draw2D* overlayList) {
    ++frame;
    stats = {};
    // This mark is compared with stats.Triangles, so it has to restart along with the statistics.
    handedOffAt = 0;
    if (ready && frameTarget.Prepare(width, height)) frameTarget.BindWithDepth();
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask. With writes left off by earlier drawing, the old depths would
    // survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    RenderWorld* world = scene.FindSystem<RenderWorld>();
    modelWorld = ready ? world : nullptr;
    if (!ready || !world || world->Cameras().empty()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The interface's models are drawn without any camera of the scene.
        if (ready && world) batches.Update(*world);
    } else {
        batches.Update(*world);
        stats.UploadedInstances = batches.UploadedLastFrame();
        stats.Batches = static_cast<int>(batches.All().size());
        // Sorted in a copy, which leaves the world's own list alone. Lower depths are drawn first,
        // and the stable sort keeps cameras of equal depth in the world's order.
        cameraOrder.assign(world->Cameras().begin(), world->Cameras().end());
        std::stable_sort(cameraOrder.begin(), cameraOrder.end(),
                         [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
        // Needs the batches updated above. It runs once per frame, so all cameras share one choice
        // of blobs, made by distance from the main camera.
        CollectShadows(*world);
        if (world->Id() != skyWorldId) {
            // Another scene: look at its sky from the first frame on.
            skyWorldId = world->Id();
            skyShowed = true;
        }
        skyDrawnThisFrame = false;
        for (Camera* camera : cameraOrder) DrawCamera(*camera, *world, width, height);
    }
    frameTarget.BindColourOnly();
    if (ready && overlayList) stats.DrawCalls += overlay.Draw(*overlayList, width, height);
    if (const UiSystem* ui = scene.FindSystem<UiSystem>(); ready && ui) {
        // uiLayer is built with the textures alone, while models need the batches and mesh
        // programs, so drawing one comes back to this renderer through the callback.
        const int uiDraws = uiLayer.Draw(ui->DrawList(), width, height, [&](ModelView& view, const Rect2D& viewport, const Rect2D& clip) {
            return DrawModelView(view, viewport, clip, width, height);
        });
        stats.DrawCalls += uiDraws;
        stats.UiDrawCalls = uiDraws;
    }
    frameTarget.Present();
    textures.Collect(frame);
    // Mesh clean-up runs once in 120 frames, which is every two seconds at 60 frames a second.
    if (frame % 120 == 0) meshes.Collect();
}

// Draws the world as one camera sees it, in an order that matters: clear, opaque batches, shadows
// that match their final depth, sky behind them, then everything blended. A height of 0 gives an
// aspect of 1 instead of a division by zero.
void GlRenderer::DrawCamera(Camera& camera, RenderWorld& world, int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    glDepthMask(GL_TRUE);
    const SkyColors sky = SkyFor(camera, world);
    // Taken before the flag is set further down, since DrawSkyWithQuery needs to know whether this
    // is the frame's first camera with a sky.
    const bool firstSky = !skyDrawnThisFrame;
    // SolidColor is the mode that shows the sky. The && keeps the other modes from calling SkyDue,
    // which may consume the query's result.
    const bool drawSky = camera.ClearFlags() == CameraClear::SolidColor && SkyDue(firstSky);
    switch (camera.ClearFlags()) {
    case CameraClear::SolidColor: {
        if (drawSky) {
            // The sky covers every pixel nothing opaque does: clearing the colour first would
            // only fill the whole frame once more.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Where the sky is left out (it showed nowhere last time) the horizon's colour is the
        // nearest to what it would show first.
        const Color& c = sky.Horizon;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Front faces wind clockwise in the left-handed world, and stay clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    SetMeshUniforms(camera, world, viewProjection);
    const Frustum frustum(viewProjection);
    const std::uint32_t mask = SceneMask(camera);
    // Opaque nearest first, so that what they hide is never shaded; then the blobs over them; then
    // the sky where nothing opaque is (so each pixel is shaded once); then blended batches.
    SortOpaque(camera);
    for (const GlBatch* batch : opaqueOrder) {
        // The mask has one bit per layer: a batch on layer 5 is drawn if bit 32 is set.
        if (!(mask & (1u << static_cast<unsigned>(batch->Layer)))) continue;
        if (!frustum.Sees(batch->WorldBounds)) continue;
        DrawBatch(*batch);
        HandOffIfDue();
    }
    // Has to follow all opaque batches, because the blobs are tested for equality with the
    // finished depth buffer.
    DrawShadows(viewProjection, width, height, mask);
    if (drawSky) DrawSkyWithQuery(sky, viewProjection, firstSky);
    // Set even when the sky was left out, so that a later camera is not taken for the first one
    // and does not touch the query.
    if (camera.ClearFlags() == CameraClear::SolidColor) skyDrawnThisFrame = true;
    // The shadow or sky pass may have bound its own program. Forgetting the remembered one makes
    // the next batch bind its program again, and culling returns because DrawSky turns it off.
    currentMesh = nullptr;
    glEnable(GL_CULL_FACE);
    for (const auto& batch : batches.All()) {
        if (batch->Mode != Shading::Transparent && batch->Mode != Shading::Additive) continue;
        if (!(mask & (1u << static_cast<unsigned>(batch->Layer)))) continue;
        if (batch->Count() == 0 || !frustum.Sees(batch->WorldBounds)) continue;
        glEnable(GL_BLEND);
        // Blended surfaces are tested against depth but do not write it, so one of them cannot
        // hide another drawn later.
        glDepthMask(GL_FALSE);
        // Additive light adds to what is there. The other case blends colour as usual but gives
        // alpha a source factor of one, so that coverage adds up properly: alpha 0.5 over 0 leaves
        // 0.5, where the plain function would leave 0.25.
        if (batch->Mode == Shading::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawBatch(*batch);
        HandOffIfDue();
    }
    glBindVertexArray(0);

    CollectBillboards(camera, world);
    DrawBillboards(viewProjection, camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

SkyColors GlRenderer::SkyFor(const Camera& camera, const RenderWorld& world) const {
    // An override wins over everything else. Otherwise the horizon takes the fog's colour, so that
    // fogged distance runs into the sky without an edge, or lies 45% of the way from the zenith to
    // white. A zenith channel of 0.2 gives 0.56 at the horizon and about 0.45 for the ground.
    if (skyOverride) return *skyOverride;
    const Color zenith = camera.ClearColor();
    const Color horizon = world.FogEnabled() ? world.FogColor() : Color::Lerp(zenith, Color::White(), 0.45f);
    return {zenith, horizon, Color::Lerp(horizon, zenith, 0.3f)};
}

// Decides from the latest known query result, which may be some frames old. While the sky shows,
// it is due every frame. Once a query finds it fully covered, it is due again when frame reaches
// skyNextLook, and that drawing is the next chance to notice that it has come back into view.
bool GlRenderer::SkyDue(bool first) {
    // The single query measures the frame's first sky and says nothing about other cameras' views,
    // so those draw theirs without asking.
    if (!first) return true;
    if (skyQueryWaiting) {
        // Asked without waiting: the answer is there once llvmpipe (or the GPU) finished that
        // frame, normally by the next one.
        GLuint available = 0;
        glGetQueryObjectuiv(skyQuery, GL_QUERY_RESULT_AVAILABLE, &available);
        if (available) {
            GLuint any = 0;
            glGetQueryObjectuiv(skyQuery, GL_QUERY_RESULT, &any);
            skyShowed = any != 0;
            skyQueryWaiting = false;
        }
    }
    return skyShowed || frame >= skyNextLook;
}

void GlRenderer::DrawSkyWithQuery(const SkyColors& sky, const glm::mat4& viewProjection, bool first) {
    // Beginning the query again would throw away a result not yet read, so the sky is drawn
    // unmeasured while one is pending.
    const bool ask = first && !skyQueryWaiting;
    if (ask) glBeginQuery(GL_ANY_SAMPLES_PASSED, skyQuery);
    DrawSky(sky, viewProjection);
    if (ask) {
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        skyQueryWaiting = true;
    }
    // Drawn while believed hidden, so this was a check: the next one comes SkyRecheckFrames later
    // unless the query finds the sky visible.
    if (first && !skyShowed) skyNextLook = frame + SkyRecheckFrames;
}

void GlRenderer::DrawSky(const SkyColors& sky, const glm::mat4& viewProjection) {
    // Drawn at the far plane after the opaque meshes: the depth test keeps it behind them.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1, the same as the far plane's, so GL_LESS would reject the sky exactly
    // where nothing else was drawn.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram.Use();
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(skyProgram.Uniform("uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(skyProgram.Uniform("uZenith"), 1, &Rgb(sky.Zenith)[0]);
    glUniform3fv(skyProgram.Uniform("uHorizon"), 1, &Rgb(sky.Horizon)[0]);
    glUniform3fv(skyProgram.Uniform("uGround"), 1, &Rgb(sky.Ground)[0]);
    // The three vertices carry no attributes, yet a core profile context refuses to draw without a
    // vertex array bound.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.DrawCalls;
}

void GlRenderer::SetMeshUniforms(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection) {
    // Uniforms belong to a program, and which variant a batch needs is not known until it is
    // drawn, so all of them get the camera's values now. The last one stays bound, which is what
    // currentMesh records.
    for (const MeshProgram& variant : meshPrograms) {
        variant.Program.Use();
        SetMeshUniforms(variant.Uniforms, camera, world, viewProjection);
    }
    currentMesh = &meshPrograms.back().Program;
}

void GlRenderer::SetMeshUniforms(const MeshUniforms& u, const Camera& camera, const RenderWorld& world,
                                 const glm::mat4& viewProjection) {
    const MeshUniforms& mesh = u;
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    const glm::vec3 eye = camera.GetTransform().Position();
    glUniform3fv(mesh.cameraPosition, 1, &eye[0]);
    const Light* light = world.MainLight();
    // Without a main light the direction points straight down and the colour is black, so only the
    // ambient colour has a value to add.
    glm::vec3 direction(0.0f, -1.0f, 0.0f);
    glm::vec3 lightColor(0.0f);
    if (light) {
        direction = light->Direction();
        lightColor = Rgb(light->Color()) * light->Intensity();
    }
    glUniform3fv(mesh.lightDirection, 1, &direction[0]);
    glUniform3fv(mesh.lightColor, 1, &lightColor[0]);
    glUniform3fv(mesh.ambient, 1, &Rgb(world.AmbientColor())[0]);
    glUniform3fv(mesh.fogColor, 1, &Rgb(world.FogColor())[0]);
    // Kept in members for DrawShadows and UseBatchProgram. With fog disabled the range is (0, 0);
    // both of them take an end that is not beyond the start to mean no fog.
    eyePosition = eye;
    fogRange = world.FogEnabled() ? glm::vec2(world.FogStartDistance(), world.FogEndDistance()) : glm::vec2(0.0f);
    glUniform2fv(mesh.fog, 1, &fogRange[0]);
    // Blobs lean away from the light, by the light's slope.
    shadowShift = glm::vec2(0.0f);
    // Sideways metres per metre of drop: a direction of (0.6, -0.8, 0) gives a shift of 0.75 along
    // x. A light flatter than y = -0.2 would stretch the lean to about five metres per metre and
    // more, so its blobs stay straight below their casters.
    if (direction.y < -0.2f) shadowShift = glm::vec2(direction.x, direction.z) / -direction.y;
}

// Builds opaqueOrder from a key per batch. Empty batches are dropped here, which lets DrawShadows
// read the first instance of whatever it finds in the list.
void GlRenderer::SortOpaque(const Camera& camera) {
    const glm::vec3 eye = camera.GetTransform().Position();
    opaqueKeys.clear();
    for (const auto& batch : batches.All()) {
        if (batch->Mode == Shading::Transparent || batch->Mode == Shading::Additive || batch->Count() == 0) continue;
        // The ground and whatever else spans the view goes last: nearly all of it lies behind the
        // field and the cars, and the depth test then spares those pixels.
        const glm::vec3 size = batch->WorldBounds.Size();
        // The added million puts big batches after the rest while keeping them sorted by distance
        // among themselves. A batch 20 metres off has the key 20; ground under the camera has
        // 1000000.
        const float background = std::max(size.x, size.z) > BackgroundSizeMetres ? 1e6f : 0.0f;
        opaqueKeys.emplace_back(background + DistanceTo(batch->WorldBounds, eye), batch.get());
    }
    std::stable_sort(opaqueKeys.begin(), opaqueKeys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    opaqueOrder.clear();
    for (const auto& key : opaqueKeys) opaqueOrder.push_back(key.second);
}

// Works in three steps: gather the receivers of each blob as passes and draws, upload all picked
// instances and indices at once, then issue the draws. Gathering appends to shared arrays and
// stores offsets into them, so nothing may be drawn before the upload. The receivers' own
// triangles are drawn again, darkened by the blob.
void GlRenderer::DrawShadows(const glm::mat4& viewProjection, int width, int height, std::uint32_t mask) {
    if (shadowData.empty()) return;
    shadowPasses.clear();
    shadowDraws.clear();
    shadowInstances.clear();
    shadowIndices.clear();
    blobProgram.Use();
    glUniformMatrix4fv(blob.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform2fv(blob.shadowShift, 1, &shadowShift[0]);
    glEnable(GL_SCISSOR_TEST);
    // Only the surface already visible has an equal depth, so nothing behind or in front of it is
    // darkened. This relies on the blob shader arriving at the same depths as the mesh pass.
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Multiplies the picture by the shader's output: white changes nothing, and 0.6 turns 0.5 into
    // 0.3. Where blobs overlap, their factors multiply.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    const glm::vec2 lean = glm::abs(shadowShift) * ShadowReach;
    for (const glm::vec4& s : shadowData) {
        // What the blob can darken at most: below its caster, within its radius, leaning with the
        // light. Each receiver then narrows it to its own heights (a tile right under a car takes
        // the blob from just below the car, not from eight metres down the light's slope), and
        // the scissor is the rectangle of what is left.
        Bounds reach;
        // The lean is taken as an absolute value and added on both sides, so this box is generous;
        // it serves as a cheap first test before ShadowFootprint. s.y holds the caster's world z
        // and s.w its height.
        reach.Min = {s.x - s.z - lean.x, s.w - ShadowReach, s.y - s.z - lean.y};
        reach.Max = {s.x + s.z + lean.x, s.w, s.y + s.z + lean.y};
        ShadowPass pass;
        pass.Blob = s;
        pass.FirstDraw = static_cast<int>(shadowDraws.size());
        Bounds lit;
        bool any = false;
        // Cuts one receiver to the blob's footprint and joins the result to lit, the box from
        // which the scissor is made. Returns false, leaving lit alone, when the blob misses.
        const auto take = [&](const Bounds& receiver) {
            Bounds part;
            if (!ShadowFootprint(s, shadowShift, receiver, part)) return false;
            lit = any ? Bounds{glm::min(lit.Min, part.Min), glm::max(lit.Max, part.Max)} : part;
            any = true;
            return true;
        };
        for (const GlBatch* batch : opaqueOrder) {
            if (batch->Mode != Shading::Lit) continue;
            if (!(mask & (1u << static_cast<unsigned>(batch->Layer)))) continue;
            // Blobs fall on the big things: the field and the ground, not on the cars' parts.
            const glm::vec3 size = batch->InstanceBounds[0].Size();
            // The first instance's size stands for the whole batch. CollectShadows refuses batches
            // above the same MaxShadowBatch, so a crowd that receives blobs here casts none.
            const bool receives = batch->Count() > MaxShadowBatch || 0.5f * std::max(size.x, size.z) > MaxShadowRadius;
            if (!receives || !Overlaps(batch->WorldBounds, reach)) continue;
            const GlMesh* gl = meshes.Get(batch->MeshSource);
            // Blobs fall on what faces up, which the mesh keeps first: the sides of tiles and
            // everything on the ground that faces sideways (most of the land's triangles) are
            // left out; of one big mesh (the land) only the faces within reach are sent.
            if (!gl || gl->UpperIndexCount == 0) continue;
            // The -1 values mark what is not used: no slice of shadowInstances and no slice of
            // shadowIndices. Left so, the draw takes the batch's own vertex array and the upper
            // faces at the start of the mesh's indices.
            ShadowDraw draw{batch, gl->IndexBuffer, gl->UpperIndexCount, -1, batch->Count(), -1};
            if (batch->Count() == 1) {
                Bounds part;
                if (!ShadowFootprint(s, shadowShift, batch->InstanceBounds[0], part)) continue;
                if (!gl->UpperFaces.Empty()) {
                    // One big mesh (the land): just its faces within reach, found in its own space.
                    glm::mat4 model;
                    // The footprint is in world space and the faces are stored in the mesh's, so
                    // the box goes through the inverse of the instance's matrix. Pick appends to
                    // shadowIndices, and the growth since FirstIndex is this draw's count.
                    for (int c = 0; c < 4; ++c) model[c] = batch->Data[0].Model[c];
                    draw.FirstIndex = static_cast<int>(shadowIndices.size());
                    gl->UpperFaces.Pick(part.Transformed(glm::inverse(model)), shadowIndices);
                    draw.IndexCount = static_cast<GLsizei>(shadowIndices.size()) - draw.FirstIndex;
                    if (draw.IndexCount == 0) continue;
                }
                // The part is already cut to the footprint, so take does no more here than join it
                // to lit.
                take(part);
            } else {
                // Of a crowd (the tiles) just the few under the blob.
                draw.First = static_cast<int>(shadowInstances.size());
                // The box test comes first because it is cheap; take then decides exactly. An
                // instance is copied just when take has also widened lit for it, so scissor and
                // instances agree.
                for (std::size_t i = 0; i < batch->Data.size(); ++i)
                    if (Overlaps(batch->InstanceBounds[i], reach) && take(batch->InstanceBounds[i]))
                        shadowInstances.push_back(batch->Data[i]);
                draw.Count = static_cast<int>(shadowInstances.size()) - draw.First;
                if (draw.Count == 0) continue;
            }
            shadowDraws.push_back(draw);
        }
        pass.DrawCount = static_cast<int>(shadowDraws.size()) - pass.FirstDraw;
        if (pass.DrawCount == 0) continue;
        if (!ScissorOf(lit, viewProjection, width, height, pass.Scissor)) {
            // Off screen: nothing of it is drawn.
            shadowDraws.resize(static_cast<std::size_t>(pass.FirstDraw));
            continue;
        }
        shadowPasses.push_back(pass);
    }
    if (!shadowInstances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
        // Grows to at least double, so that a slowly rising count does not reallocate every frame:
        // with room for 100 and 120 needed, it becomes 200. The old content is lost, which does no
        // harm as the whole array is written next.
        if (shadowInstances.size() > shadowCapacity) {
            shadowCapacity = std::max(shadowInstances.size(), shadowCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowCapacity * sizeof(GlInstanceData)), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(shadowInstances.size() * sizeof(GlInstanceData)),
                        shadowInstances.data());
    }
    if (!shadowIndices.empty()) {
        // Element buffers belong to vertex arrays: upload with none bound.
        glBindVertexArray(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndexBuffer);
        if (shadowIndices.size() > shadowIndexCapacity) {
            shadowIndexCapacity = std::max(shadowIndices.size(), shadowIndexCapacity * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowIndexCapacity * sizeof(std::uint32_t)),
                         nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(shadowIndices.size() * sizeof(std::uint32_t)),
                        shadowIndices.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    int triangles = 0;
    for (const ShadowPass& pass : shadowPasses) {
        glScissor(pass.Scissor.x, pass.Scissor.y, pass.Scissor.z, pass.Scissor.w);
        glUniform4fv(blob.blob, 1, &pass.Blob[0]);
        // A blob spans a few metres of the fog's tens: its middle's fog is all of it.
        const float distance = glm::length(glm::vec3(pass.Blob.x, pass.Blob.w, pass.Blob.y) - eyePosition);
        // One linear fog value for the whole blob: with fog from 40 to 120 metres, a blob at 60
        // gets 0.25.
        glUniform1f(blob.fog, fogRange.y > fogRange.x
                                  ? std::clamp((distance - fogRange.x) / (fogRange.y - fogRange.x), 0.0f, 1.0f)
                                  : 0.0f);
        for (int d = pass.FirstDraw; d < pass.FirstDraw + pass.DrawCount; ++d) {
            const ShadowDraw& draw = shadowDraws[static_cast<std::size_t>(d)];
            std::uintptr_t offset = 0;
            if (draw.FirstIndex >= 0) {
                // ShadowVao serves both this case and the instance slices below, and it remembers
                // its last attribute pointers and element buffer. Both are therefore set again for
                // each draw; here the instance comes from the batch and the indices from the
                // picked faces.
                glBindVertexArray(draw.Batch->ShadowVao);
                GlBatches::PointInstanceAttributes(draw.Batch->InstanceBuffer, 0);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndexBuffer);
                offset = static_cast<std::uintptr_t>(draw.FirstIndex) * sizeof(std::uint32_t);
            } else if (draw.First >= 0) {
                // GL 3.3 and GLES 3.0 have no base instance: point the attributes at this slice.
                glBindVertexArray(draw.Batch->ShadowVao);
                GlBatches::PointInstanceAttributes(shadowBuffer, static_cast<std::size_t>(draw.First));
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.IndexBuffer);
            } else {
                // A single instance whose mesh has no searchable faces: the batch's own array fits
                // as it is, and IndexCount stops after the upward faces.
                glBindVertexArray(draw.Batch->Vao);
            }
            glDrawElementsInstanced(GL_TRIANGLES, draw.IndexCount, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset),
                                    draw.Count);
            ++stats.DrawCalls;
            triangles += draw.IndexCount / 3 * draw.Count;
        }
    }
    stats.ShadowTriangles += triangles;
    stats.Triangles += triangles;
    glBindVertexArray(0);
    // Returns to the state the following passes count on. A scissor left on would clip the sky and
    // all that comes after it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    currentMesh = nullptr;
}

// Chooses this frame's blobs: gather candidates from the batches, drop those covered by a bigger
// one, keep the nearest MaxShadows. The lists are cleared before the early return, so without a
// shadow-casting main light DrawShadows finds nothing to do.
void GlRenderer::CollectShadows(const RenderWorld& world) {
    shadowData.clear();
    shadowCandidates.clear();
    shadowAccepted.clear();
    const Light* light = world.MainLight();
    if (!light || !light->Shadows()) return;
    const Camera* main = world.MainCamera();
    // Without a main camera, distances are measured from the world's origin.
    const glm::vec3 eye = main ? main->GetTransform().Position() : glm::vec3(0.0f);
    for (const auto& batch : batches.All()) {
        if (batch->Count() > MaxShadowBatch || batch->Layer == Layers::UI) continue;
        if (batch->Mode != Shading::Lit && batch->Mode != Shading::Unlit) continue;
        for (int i = 0; i < batch->Count(); ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (!batch->Renderers[index]->CastShadows()) continue;
            const Bounds& b = batch->InstanceBounds[index];
            const glm::vec3 size = b.Size();
            // Half the longer side on the ground plus 15%: a car of 2 by 4.5 metres gets about
            // 2.59. Casters with no extent or beyond MaxShadowRadius get no blob.
            const float radius = 0.5f * std::max(size.x, size.z) * 1.15f;
            if (radius <= 0.0f || radius > MaxShadowRadius) continue;
            // Packed as x, z, radius, middle height: the layout that ShadowFootprint, DrawShadows
            // and the blob uniform share.
            shadowCandidates.emplace_back(radius, glm::vec4(b.Center().x, b.Center().z, radius, b.Center().y));
        }
    }
    // The biggest first; a part whose blob lies within a bigger one (a wheel under its car's
    // body, a trunk under its crown) adds nothing.
    std::sort(shadowCandidates.begin(), shadowCandidates.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& candidate : shadowCandidates) {
        const glm::vec4& c = candidate.second;
        bool covered = false;
        for (const auto& kept : shadowAccepted) {
            const glm::vec4& k = kept.second;
            // The small circle must lie within 1.3 times the kept radius, with the middles closer
            // in height than that radius. A wheel of 0.4 at 1.5 metres from the middle of a car's
            // blob of 2.6 reaches 1.9, within 3.38, and is dropped. The sort above ensures that
            // the kept one is at least as big.
            if (glm::length(glm::vec2(c.x - k.x, c.y - k.y)) + c.z <= k.z * 1.3f && std::abs(c.w - k.w) < k.z) {
                covered = true;
                break;
            }
        }
        if (!covered)
            shadowAccepted.emplace_back(glm::length(glm::vec3(c.x, c.w, c.y) - eye), c);
    }
    // Those nearest the camera, where a blob is big enough to see.
    std::sort(shadowAccepted.begin(), shadowAccepted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& kept : shadowAccepted) {
        if (static_cast<int>(shadowData.size()) == MaxShadows) break;
        shadowData.push_back(kept.second);
    }
}

// Binds the program variant and texture for a batch and returns its mesh, or null when there is
// none, in which case nothing has been bound and the caller must not draw.
const GlMesh* GlRenderer::UseBatchProgram(const GlBatch& batch) {
    const GlMesh* gl = meshes.Get(batch.MeshSource);
    if (!gl) return nullptr;
    const Texture* picture = batch.TextureSource.get();
    // Counts as a colour table: no texture at all, one marked as such, or one no larger than
    // ColorTableTexels on both sides.
    const bool colorTable = !picture || picture->IsColorTable() ||
                            (picture->Width() <= ColorTableTexels && picture->Height() <= ColorTableTexels);
    // Fog per vertex is linear across a face while the distance is not; on a face shorter than
    // the fog's depth the difference does not show (the land's widest rings lie in full fog).
    bool vertexFog = colorTable && !batch.Data.empty();
    if (vertexFog && fogRange.y > fogRange.x) {
        const GlInstanceData& first = batch.Data[0];
        // The longest column of the model matrix is the largest stretch along an axis, and the
        // first instance stands for the batch. An edge of 2 at scale 3 is 6 metres, so with 80
        // metres between fog start and end the fog is computed per vertex. With fog off the test
        // is skipped.
        const float scale = std::max({glm::length(glm::vec3(first.Model[0])), glm::length(glm::vec3(first.Model[1])),
                                      glm::length(glm::vec3(first.Model[2]))});
        vertexFog = gl->LongestEdge * scale <= fogRange.y - fogRange.x;
    }
    // A picture shows without the bands: they are looked up in colour tables.
    const bool banded = gl->BandBuffer != 0 && colorTable;
    const MeshProgram& variant = meshPrograms[banded ? (vertexFog ? BandedFogTable : BandedTable)
                                              : vertexFog ? FogTable
                                              : colorTable ? Table
                                                           : Textured];
    // Switching programs is skipped when the variant is unchanged, but the uniforms and texture
    // below differ per batch and are set regardless.
    if (currentMesh != &variant.Program) {
        variant.Program.Use();
        currentMesh = &variant.Program;
    }
    glUniform1i(variant.Uniforms.lit, batch.Mode == Shading::Lit ? 1 : 0);
    if (banded) glUniform3f(variant.Uniforms.band, gl->Band.UvShift.x, gl->Band.UvShift.y, gl->Band.Width);
    glBindTexture(GL_TEXTURE_2D, textures.Get(batch.TextureSource));
    return gl;
}

void GlRenderer::DrawBatch(const GlBatch& batch) {
    const GlMesh* gl = UseBatchProgram(batch);
    if (!gl) return;
    stats.Instances += batch.Count();
    // The mesh keeps its upward faces first in the index buffer. They are drawn for all instances,
    // and the remaining faces just for the exposed ones. With 6 of 36 indices facing up and 50 of
    // 1000 tiles exposed, that is 2000 + 500 triangles instead of 12000.
    if (batch.CullSides) {
        glBindVertexArray(batch.Vao);
        glDrawElementsInstanced(GL_TRIANGLES, gl->UpperIndexCount, GL_UNSIGNED_INT, nullptr, batch.Count());
        ++stats.DrawCalls;
        stats.Triangles += gl->UpperIndexCount / 3 * batch.Count();
        if (batch.ExposedCount() > 0) {
            glBindVertexArray(batch.ExposedVao);
            // The offset is in bytes, four per 32-bit index: after 6 upper indices the rest begins
            // at byte 24.
            glDrawElementsInstanced(GL_TRIANGLES, gl->IndexCount - gl->UpperIndexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(gl->UpperIndexCount) * 4),
                                    batch.ExposedCount());
            ++stats.DrawCalls;
            stats.Triangles += (gl->IndexCount - gl->UpperIndexCount) / 3 * batch.ExposedCount();
            stats.ExposedInstances += batch.ExposedCount();
        }
    } else {
        glBindVertexArray(batch.Vao);
        glDrawElementsInstanced(GL_TRIANGLES, gl->IndexCount, GL_UNSIGNED_INT, nullptr, batch.Count());
        ++stats.DrawCalls;
        stats.Triangles += gl->IndexCount / 3 * batch.Count();
        stats.ExposedInstances += batch.Count();
    }
}

// glFlush passes the queued work to the driver without waiting, so it can start while more draws
// are being prepared. With a limit of 10000 and running totals of 4000, 9000 and 12000 it flushes
// at 12000, and is next due at 22000.
void GlRenderer::HandOffIfDue() {
    if (handoffTriangles <= 0 || stats.Triangles - handedOffAt < handoffTriangles) return;
    glFlush();
    handedOffAt = stats.Triangles;
    ++stats.Handoffs;
}

// Fills billboardData with one instance per particle or label and billboardDraws with slices of
// it, sorts the slices, then rebuilds the data in that order. DrawBillboards relies on both lists
// as they are left here.
void GlRenderer::CollectBillboards(const Camera& camera, const RenderWorld& world) {
    billboardData.clear();
    billboardDraws.clear();
    const Transform& eye = camera.GetTransform();
    const glm::vec3 eyePosition = eye.Position();
    const glm::vec3 forward = eye.Forward();
    const std::uint32_t mask = SceneMask(camera);
    for (const ParticleSystem* system : world.ParticleSystems()) {
        // Skipping empty systems also keeps the average below from dividing by zero.
        if (system->ParticleCount() == 0) continue;
        if (!(mask & (1u << static_cast<unsigned>(system->GetGameObject().Layer())))) continue;
        const Material* material = system->GetMaterial().get();
        BillboardDraw draw;
        draw.First = static_cast<int>(billboardData.size());
        // A system without a material is drawn as additive soft discs in its own particle colours.
        draw.Additive = !material || material->Shading() == Shading::Additive;
        draw.SoftDisc = !material || !material->MainTexture();
        draw.Texture = textures.Get(material ? material->MainTexture() : nullptr);
        const Color tint = material ? material->Color() : Color::White();
        const bool local = system->Settings().Space == SimulationSpace::Local;
        const glm::mat4 toWorld = local ? system->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
        glm::vec3 sum(0.0f);
        for (const Particle& p : system->Particles()) {
            // In local space the particles follow their object, so positions go through its
            // matrix; p.Size is passed on unscaled.
            const glm::vec3 position = local ? glm::vec3(toWorld * glm::vec4(p.Position, 1.0f)) : p.Position;
            const Color c = p.Color * tint;
            billboardData.push_back({glm::vec4(position, 0.0f), glm::vec4(p.Size, p.Size, 0.0f, 0.0f), c.ToVec4()});
            sum += position;
        }
        draw.Count = static_cast<int>(billboardData.size()) - draw.First;
        // Depth of the particles' average position along the view direction. A system is sorted as
        // a whole; its particles keep their own order.
        draw.Distance = glm::dot(sum / static_cast<float>(draw.Count) - eyePosition, forward);
        billboardDraws.push_back(draw);
        stats.Particles += draw.Count;
    }
    for (const TextLabel* label : world.Labels()) {
        if (label->Text().empty()) continue;
        if (!(mask & (1u << static_cast<unsigned>(label->GetGameObject().Layer())))) continue;
        // Rasterized at one fixed pixel height whatever the label's size, so resizing a label
        // needs no new picture.
        const auto& text = textures.Text(label->Text(), TextRasterPixels, true);
        if (!text.Id || text.Height == 0) continue;
        const Transform& t = label->GetTransform();
        const glm::vec3 position = t.Position();
        const float distance = glm::dot(position - eyePosition, forward);
        if (distance <= 0.0f) continue;
        // The picture is one line of text high, which is what Size() measures.
        const float height = label->Size();
        // Keeps the picture's proportions: 256 by 64 pixels at a size of 0.5 gives a quad 2 wide
        // and 0.5 high.
        const float width = height * static_cast<float>(text.Width) / static_cast<float>(text.Height);
        const float anchorY = label->Anchor() == TextAnchor::Bottom ? 0.5f : label->Anchor() == TextAnchor::Top ? -0.5f : 0.0f;
        BillboardDraw draw;
        draw.First = static_cast<int>(billboardData.size());
        draw.Count = 1;
        draw.Texture = text.Id;
        draw.FaceCamera = label->FaceCamera();
        draw.Right = t.Right();
        draw.Up = t.Up();
        draw.Distance = distance;
        billboardData.push_back({glm::vec4(position, 0.0f), glm::vec4(width, height, 0.0f, anchorY), label->Color().ToVec4()});
        billboardDraws.push_back(draw);
        ++stats.Labels;
    }
    // Blended quads back to front, so that they cover what is behind them; additive ones after
    // them in any order (adding does not care), grouped by picture.
    std::sort(billboardDraws.begin(), billboardDraws.end(), [](const BillboardDraw& a, const BillboardDraw& b) {
        if (a.Additive != b.Additive) return !a.Additive;
        if (a.Additive && (a.Texture != b.Texture || a.SoftDisc != b.SoftDisc))
            return a.Texture != b.Texture ? a.Texture < b.Texture : a.SoftDisc;
        return a.Distance > b.Distance;
    });
    // The instances in drawing order, and neighbours drawn alike in one draw.
    billboardSorted.clear();
    std::size_t merged = 0;
    for (std::size_t i = 0; i < billboardDraws.size(); ++i) {
        // Copied before the list is written: merging happens in place, and merged never exceeds i,
        // so no unread draw is overwritten. Draws of 3, 2 and 1 quads whose first two are alike
        // end as draws of 5 and 1.
        BillboardDraw draw = billboardDraws[i];
        const auto first = billboardData.begin() + draw.First;
        draw.First = static_cast<int>(billboardSorted.size());
        billboardSorted.insert(billboardSorted.end(), first, first + draw.Count);
        if (merged > 0) {
            BillboardDraw& last = billboardDraws[merged - 1];
            // Labels that keep their own orientation stay separate, because right and up are
            // uniforms shared by a whole draw. Joining neighbours alone preserves the sorted
            // order.
            const bool alike = last.Texture == draw.Texture && last.SoftDisc == draw.SoftDisc &&
                               last.Additive == draw.Additive && last.FaceCamera && draw.FaceCamera;
            if (alike) {
                last.Count += draw.Count;
                continue;
            }
        }
        billboardDraws[merged++] = draw;
    }
    billboardDraws.resize(merged);
    // Swapping instead of copying keeps both allocations for the next frame.
    billboardData.swap(billboardSorted);
}

void GlRenderer::DrawBillboards(const glm::mat4& viewProjection, const Camera& camera) {
    if (billboardDraws.empty()) return;
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    if (billboardData.size() > billboardCapacity) {
        billboardCapacity = std::max(billboardData.size(), billboardCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardCapacity * sizeof(BillboardInstance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(billboardData.size() * sizeof(BillboardInstance)),
                    billboardData.data());
    billboardProgram.Use();
    glUniformMatrix4fv(billboardProgram.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    const GLint rightUniform = billboardProgram.Uniform("uCameraRight");
    const GLint upUniform = billboardProgram.Uniform("uCameraUp");
    const GLint discUniform = billboardProgram.Uniform("uSoftDisc");
    const glm::vec3 cameraRight = camera.GetTransform().Right();
    const glm::vec3 cameraUp = camera.GetTransform().Up();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // A label with its own orientation may be seen from behind, where culling would drop it.
    glDisable(GL_CULL_FACE);
    const auto stride = static_cast<GLsizei>(sizeof(BillboardInstance));
    for (const BillboardDraw& draw : billboardDraws) {
        // GL 3.3 and GLES 3.0 have no base instance: point the attributes at this draw's slice.
        const std::uintptr_t base = static_cast<std::uintptr_t>(draw.First) * sizeof(BillboardInstance);
        for (GLuint k = 0; k < 3; ++k)
            glVertexAttribPointer(1 + k, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + k * sizeof(glm::vec4)));
        const glm::vec3 right = draw.FaceCamera ? cameraRight : draw.Right;
        const glm::vec3 up = draw.FaceCamera ? cameraUp : draw.Up;
        glUniform3fv(rightUniform, 1, &right[0]);
        glUniform3fv(upUniform, 1, &up[0]);
        glUniform1i(discUniform, draw.SoftDisc ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, draw.Texture);
        if (draw.Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, draw.Count);
        ++stats.DrawCalls;
        stats.Triangles += 2 * draw.Count;
    }
    glBindVertexArray(0);
}

// Reads the framebuffer bound for reading at the time of the call. An empty size returns the empty
// image before any GL call.
RgbaImage GlRenderer::ReadPixels(int width, int height) const {
    RgbaImage image(width, height);
    if (image.Empty()) return image;
    std::vector<std::uint8_t> bottomUp(image.Pixels.size());
    // Rows are packed without padding, which the copy below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first while the image starts at the top, so rows are copied in
    // reverse: at a height of 3, row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                    image.Pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // The window's alpha is whatever blending left; a picture of the screen is opaque.
    for (std::size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
    return image;
}

} // namespace Engine
