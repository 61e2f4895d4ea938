#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/gl/Draw2D.h"
#include "engine/render/gl/FontSet.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlBatches.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlOverlay.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/RgbaImage.h"

namespace Engine {

class Camera;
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
};

/// Draws a scene's RenderWorld with OpenGL 3.3 core (or GLES 3.0): every camera in depth order,
/// the sky gradient, lit and unlit meshes instanced per mesh and texture, soft blob shadows of
/// the casters under the main light, linear fog, particles and text labels as camera-facing
/// quads, then the 2D layer. Made once the GL context exists and current; main thread only.
class GlRenderer {
public:
    /// Soft shadows drawn at most (the largest casters win).
    static constexpr int MaxShadows = 16;
    /// Batches larger than this cast no blobs (a field of tiles is not a crowd of cars).
    static constexpr int MaxShadowBatch = 64;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when a shader did not build (the log says why); then nothing is drawn.
    bool Ready() const { return ready; }

    /// Draws one frame of `scene` into the bound framebuffer of `widthPixels` x `heightPixels`,
    /// then `overlay` (may be null) on top.
    void Render(Scene& scene, int widthPixels, int heightPixels, const Draw2D* overlay);
    /// The bound framebuffer's pixels, top row first (call before swapping buffers).
    RgbaImage ReadPixels(int widthPixels, int heightPixels) const;

    /// Replaces the sky that is otherwise made from the camera's clear colour and the fog colour.
    void SetSky(std::optional<SkyColors> colors) { skyOverride = colors; }
    const RenderStats& Stats() const { return stats; }
    std::uint64_t BatchRebuilds() const { return batches.Rebuilds(); }
    FontSet& Fonts() { return fonts; }

private:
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

    void DrawCamera(Camera& camera, RenderWorld& world, int width, int height);
    void DrawSky(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection);
    void SetMeshUniforms(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection);
    void CollectShadows(const RenderWorld& world);
    void DrawBatch(const GlBatch& batch);
    void CollectBillboards(const Camera& camera, const RenderWorld& world);
    void DrawBillboards(const glm::mat4& viewProjection, const Camera& camera);

    bool ready = false;
    FontSet fonts;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlBatches batches;
    GlOverlay overlay;
    GlProgram meshProgram, skyProgram, billboardProgram;
    struct {
        GLint viewProjection, texture, lit, lightDirection, lightColor, ambient, cameraPosition, fogColor, fog,
            shadowCount, shadows, shadowShift;
    } mesh{};
    GLuint emptyVao = 0;
    GLuint quadVao = 0, quadBuffer = 0, billboardBuffer = 0;
    std::size_t billboardCapacity = 0;
    std::vector<BillboardInstance> billboardData;
    std::vector<BillboardDraw> billboardDraws;
    std::vector<glm::vec4> shadowData;
    std::vector<std::pair<float, glm::vec4>> shadowCandidates;
    std::vector<Camera*> cameraOrder;
    std::optional<SkyColors> skyOverride;
    RenderStats stats;
    std::uint64_t frame = 0;
};

} // namespace Engine
