#pragma once

#include <cstddef>
#include <functional>

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlProgram.h"

namespace Engine {

class GlTextureCache;
class UiDrawList;
class ModelView;
struct Rect2D;

/// Draws the user interface's draw list over the frame: the whole list's vertices in one buffer,
/// one draw per batch (more where a batch has runs that read its own texture, or pictures of
/// steady widgets, which are drawn premultiplied with a program of their own), and the 3D model
/// views in between through `drawModels`. Main thread, context current.
class GlUiLayer {
public:
    explicit GlUiLayer(GlTextureCache& textures);
    ~GlUiLayer();
    GlUiLayer(const GlUiLayer&) = delete;
    GlUiLayer& operator=(const GlUiLayer&) = delete;

    bool Ready() const { return program.Id() != 0 && pictureProgram.Id() != 0; }
    using ModelDrawer = std::function<int(ModelView& view, const Rect2D& viewport, const Rect2D& clip)>;
    /// Returns the number of draw calls made.
    int Draw(const UiDrawList& list, int widthPixels, int heightPixels, const ModelDrawer& drawModels);

private:
    /// What a run of triangles reads, and so how it is drawn.
    enum class Run { Atlas, Own, Picture };
    void Bind(int widthPixels, int heightPixels);
    void Use(Run run);

    GlTextureCache& textures;
    GlProgram program;
    GlProgram pictureProgram;
    GLint screenSizeUniform = -1;
    GLint pictureScreenSizeUniform = -1;
    GLuint vao = 0, buffer = 0;
    GLuint atlasSampler = 0;
    GLuint pictureSampler = 0;
    std::size_t capacity = 0;
};

} // namespace Engine
