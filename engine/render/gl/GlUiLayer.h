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
/// one draw per batch (two more around each run of a batch that reads its own texture), and the
/// 3D model views in between through `drawModels`. Main thread, context current.
class GlUiLayer {
public:
    explicit GlUiLayer(GlTextureCache& textures);
    ~GlUiLayer();
    GlUiLayer(const GlUiLayer&) = delete;
    GlUiLayer& operator=(const GlUiLayer&) = delete;

    bool Ready() const { return program.Id() != 0; }
    using ModelDrawer = std::function<int(ModelView& view, const Rect2D& viewport, const Rect2D& clip)>;
    /// Returns the number of draw calls made.
    int Draw(const UiDrawList& list, int widthPixels, int heightPixels, const ModelDrawer& drawModels);

private:
    void Bind(int widthPixels, int heightPixels);

    GlTextureCache& textures;
    GlProgram program;
    GLint screenSizeUniform = -1;
    GLuint vao = 0, buffer = 0;
    GLuint atlasSampler = 0;
    std::size_t capacity = 0;
};

} // namespace Engine
