#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/gl/Draw2D.h"
#include "engine/render/gl/FontGlyphs.h"
#include "engine/render/gl/FontSet.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlBatches.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlOverlay.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiLayer.h"
#include "engine/render/gl/RgbaImage.h"

namespace Engine {

class Camera;
struct GlMesh;
class ModelView;
class RenderWorld;
class Scene;

/// The sky behind everything a camera that clears with a solid colour sees: a gradient from the
/// zenith down to the horizon, and towards the ground below it.
struct SkyColors {
    Color Zenith;
    Color Horizon;
    Color Ground;
};

/// What the last frame cost.
struct RenderStats {
    int DrawCalls = 0;
    int Batches = 0;
    int Instances = 0;
    /// Instances whose sides were drawn (the rest showed only their upward faces).
    int ExposedInstances = 0;
    int Particles = 0;
    int Labels = 0;
    /// Instances whose data went to the GPU this frame.
    int UploadedInstances = 0;
    /// Triangles sent, all passes; of them those of the blob pass.
    int Triangles = 0;
    int ShadowTriangles = 0;
    /// Times the frame was handed to the rasterizer before its end (see `SetHandoffTriangles`).
    int Handoffs = 0;
    /// Draw calls of the user interface (included in DrawCalls).
    int UiDrawCalls = 0;
};

/// Whether the GL_RENDERER string names a rasterizer that runs on the CPU (llvmpipe, softpipe,
/// SwiftShader): there the frame is worth handing over in parts.
bool IsSoftwareRasterizer(std::string_view rendererName);

/// Draws a scene's RenderWorld with OpenGL 3.3 core (or GLES 3.0): every camera in depth order,
/// the sky gradient, lit and unlit meshes instanced per mesh and texture, soft blob shadows of
/// the casters under the main light, linear fog, particles and text labels as camera-facing
/// quads, then the 2D layer.
///
/// What it costs is shading pixels (llvmpipe, phones), so each pixel is shaded about once: opaque
/// batches nearest first, the sky only where nothing opaque is, and the blobs as a second pass of
/// just the receiving surfaces inside each blob's own screen rectangle (depth equal, multiplied),
/// instead of a loop over every blob in every pixel of the scene. Billboards that share a texture
/// and a blend mode go in one draw. Made once the GL context exists and current; main thread only.
class GlRenderer {
public:
    /// Soft shadows drawn at most (those nearest the camera win).
    static constexpr int MaxShadows = 8;
    /// Batches larger than this cast no blobs (a field of tiles is not a crowd of cars).
    static constexpr int MaxShadowBatch = 64;
    /// Casters wider than this (metres of blob radius) cast none: a blob is for a car or a tree,
    /// not for the ground.
    static constexpr float MaxShadowRadius = 4.0f;
    /// Opaque batches wider than this (metres) are drawn after the rest, as background.
    static constexpr float BackgroundSizeMetres = 60.0f;
    /// How far below its caster's middle a blob still falls (metres).
    static constexpr float ShadowReach = 8.0f;
    /// While the sky shows nowhere (the match camera looks down at the land), it is drawn, and
    /// asked whether any of it showed, only every this many frames: a frame where it first shows
    /// again has the horizon's colour there instead, until the next look.
    static constexpr int SkyRecheckFrames = 8;
    /// On a software rasterizer the frame goes to its raster threads after every this many
    /// triangles (at the end of the batch that passes it).
    static constexpr int SoftwareHandoffTriangles = 2000;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when a shader did not build (the log says why); then nothing is drawn.
    bool Ready() const { return ready; }

    /// Draws one frame of `scene` into the bound framebuffer of `widthPixels` x `heightPixels`,
    /// then `overlay` (may be null) on top, then the scene's user interface (its UiSystem's draw
    /// list, filled in the frame's PreRender).
    void Render(Scene& scene, int widthPixels, int heightPixels, const Draw2D* overlay);
    /// The bound framebuffer's pixels, top row first (call before swapping buffers).
    RgbaImage ReadPixels(int widthPixels, int heightPixels) const;

    /// A rasterizer on the CPU (llvmpipe) works out the vertices and bins the triangles on this
    /// thread and fills pixels on its own threads only once the frame is flushed: left to the end
    /// of the frame, the two take turns. Flushed after every `triangles` triangles (at the end of
    /// the batch that passes them) the raster threads fill the first batches while this thread
    /// prepares the next. 0: only at the end. The picture is the same either way. By default
    /// `SoftwareHandoffTriangles` on a software rasterizer and 0 elsewhere: a tiling GPU (phones)
    /// would pay a flush mid-frame with a round trip of the whole framebuffer through memory.
    void SetHandoffTriangles(int triangles) { handoffTriangles = triangles; }
    int HandoffTriangles() const { return handoffTriangles; }

    /// Replaces the sky that is otherwise made from the camera's clear colour and the fog colour.
    void SetSky(std::optional<SkyColors> colors) { skyOverride = colors; }
    const RenderStats& Stats() const { return stats; }
    std::uint64_t BatchRebuilds() const { return batches.Rebuilds(); }
    FontSet& Fonts() { return fonts; }

private:
    struct MeshUniforms {
        GLint viewProjection, texture, lit, lightDirection, lightColor, ambient, cameraPosition, fogColor, fog, band;
    };
    /// The ways a mesh is shaded. Meshes whose texture is a picture look it up per pixel
    /// (`Textured`); those whose texture is a colour table or absent look it up per vertex (nearly
    /// everything, and much cheaper to shade). Colour-table meshes whose faces are small beside
    /// the fog's depth also take their fog per vertex (`FogTable`); faces longer than that keep it
    /// per pixel. Meshes with edge bands have banded variants of the two.
    enum MeshVariant { Textured, Table, FogTable, BandedTable, BandedFogTable, MeshVariants };
    struct MeshProgram {
        GlProgram Program;
        MeshUniforms Uniforms{};
    };
    struct BillboardInstance {
        glm::vec4 Centre;
        glm::vec4 Size;
        glm::vec4 Tint;
    };
    struct BillboardDraw {
        int First = 0;
        int Count = 0;
        GLuint Texture = 0;
        bool SoftDisc = false;
        bool Additive = false;
        bool FaceCamera = true;
        glm::vec3 Right{1, 0, 0};
        glm::vec3 Up{0, 1, 0};
        float Distance = 0.0f;
    };

    /// One blob: its rectangle on screen and its draws (`shadowDraws[FirstDraw..]`).
    struct ShadowPass {
        glm::vec4 Blob;
        glm::ivec4 Scissor;
        int FirstDraw = 0;
        int DrawCount = 0;
    };
    /// One receiver under a blob: the whole batch (`First` < 0 and `FirstIndex` < 0), a slice of
    /// `shadowInstances` (`First`), or of a single big instance just the upward faces within the
    /// blob's reach, listed in `shadowIndices` from `FirstIndex` on.
    struct ShadowDraw {
        const GlBatch* Batch = nullptr;
        GLuint IndexBuffer = 0;
        GLsizei IndexCount = 0;
        int First = -1;
        int Count = 0;
        int FirstIndex = -1;
    };

    void DrawCamera(Camera& camera, RenderWorld& world, int width, int height);
    /// The models under a view of the user interface, in its viewport, clipped to `clip`
    /// (pixels); returns the draw calls made (GlModelViews.cpp).
    int DrawModelView(ModelView& view, const Rect2D& viewport, const Rect2D& clip, int width, int height);
    /// What the scene's cameras draw of their mask: never the "UI" layer, which belongs to the
    /// interface's model views.
    static std::uint32_t SceneMask(const Camera& camera);
    SkyColors SkyFor(const Camera& camera, const RenderWorld& world) const;
    void DrawSky(const SkyColors& sky, const glm::mat4& viewProjection);
    /// Whether the sky is drawn for a camera that clears with a colour: the first such camera's
    /// when it showed last time or the next look is due, the others' always.
    bool SkyDue(bool first);
    /// Draws it; for the first camera also asks whether any of it showed.
    void DrawSkyWithQuery(const SkyColors& sky, const glm::mat4& viewProjection, bool first);
    void SetMeshUniforms(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection);
    void SetMeshUniforms(const MeshUniforms& u, const Camera& camera, const RenderWorld& world,
                         const glm::mat4& viewProjection);
    void CollectShadows(const RenderWorld& world);
    void DrawBatch(const GlBatch& batch);
    /// Picks and binds the mesh program and texture for the batch (with its lit and band
    /// uniforms); null when its mesh is not on the GPU.
    const GlMesh* UseBatchProgram(const GlBatch& batch);
    /// Flushes once `handoffTriangles` were sent since the last hand-off.
    void HandOffIfDue();
    /// The blob pass over the non-casting lit surfaces, one scissored draw per blob and receiver.
    void DrawShadows(const glm::mat4& viewProjection, int width, int height, std::uint32_t mask);
    void SortOpaque(const Camera& camera);
    void CollectBillboards(const Camera& camera, const RenderWorld& world);
    void DrawBillboards(const glm::mat4& viewProjection, const Camera& camera);

    bool ready = false;
    FontSet fonts;
    FontGlyphs glyphs{fonts};
    GlMeshCache meshes;
    GlTextureCache textures;
    GlBatches batches;
    GlOverlay overlay;
    GlUiLayer uiLayer;
    GlFrameTarget frameTarget;
    std::array<MeshProgram, MeshVariants> meshPrograms;
    GlProgram skyProgram, billboardProgram, blobProgram;
    /// The mesh program in use while drawing batches (nullptr: another program is).
    const GlProgram* currentMesh = nullptr;
    /// Textures of at most this many texels on a side are colour tables, whether marked so or not.
    static constexpr int ColorTableTexels = 16;
    struct {
        GLint viewProjection, fog, blob, shadowShift;
    } blob{};
    glm::vec2 shadowShift{0.0f};
    glm::vec3 eyePosition{0.0f};
    glm::vec2 fogRange{0.0f};
    /// Opaque batches in drawing order (nearest first), remade every frame.
    std::vector<const GlBatch*> opaqueOrder;
    std::vector<std::pair<float, const GlBatch*>> opaqueKeys;
    std::vector<BillboardInstance> billboardSorted;
    GLuint emptyVao = 0;
    GLuint quadVao = 0, quadBuffer = 0, billboardBuffer = 0;
    std::size_t billboardCapacity = 0;
    std::vector<BillboardInstance> billboardData;
    std::vector<BillboardDraw> billboardDraws;
    std::vector<glm::vec4> shadowData;
    std::vector<ShadowPass> shadowPasses;
    std::vector<ShadowDraw> shadowDraws;
    std::vector<GlInstanceData> shadowInstances;
    std::vector<std::uint32_t> shadowIndices;
    GLuint shadowBuffer = 0, shadowIndexBuffer = 0;
    std::size_t shadowCapacity = 0, shadowIndexCapacity = 0;
    std::vector<std::pair<float, glm::vec4>> shadowCandidates;
    std::vector<std::pair<float, glm::vec4>> shadowAccepted;
    std::vector<Camera*> cameraOrder;
    std::optional<SkyColors> skyOverride;
    /// Whether any of the sky showed the last time it was asked, for which world, the query
    /// waiting for its answer, and the frame of the next look while it showed nowhere.
    bool skyShowed = true;
    std::uint64_t skyWorldId = 0;
    GLuint skyQuery = 0;
    bool skyQueryWaiting = false;
    bool skyDrawnThisFrame = false;
    std::uint64_t skyNextLook = 0;
    RenderStats stats;
    /// The world being drawn this frame, for the interface's model views.
    RenderWorld* modelWorld = nullptr;
    std::uint64_t frame = 0;
    int handoffTriangles = 0;
    /// `stats.Triangles` at the last hand-off of this frame.
    int handedOffAt = 0;
};

} // namespace Engine
