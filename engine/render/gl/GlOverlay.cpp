/*
 * Turns a list of 2D commands into textured triangles and draws them blended over the bound
 * framebuffer. `Draw` goes through the list once, where `Quad` appends six vertices per visible
 * command and `runs` notes which stretch uses which texture; it then uploads all vertices together
 * and issues one draw per run. List order is kept, so later commands cover earlier ones. The
 * vectors and the GL buffer are reused from call to call.
 */
#include "engine/render/gl/GlOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"

namespace Engine {
namespace {

std::uint8_t Byte(float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

} // namespace

GlOverlay::GlOverlay(GlTextureCache& t) : textures(t) {
    if (!program.Build("overlay", GlShaders::OverlayVertex, GlShaders::OverlayFragment)) return;
    screenSizeUniform = program.Uniform("uScreenSize");
    program.Use();
    // The sampler's unit is stored in the program, so setting it once is enough; `Draw` binds its
    // textures to unit 0.
    glUniform1i(program.Uniform("uTexture"), 0);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, U)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, Rgba)));
    glEnableVertexAttribArray(3);
    // One vec4 read across `LocalX`, `LocalY`, `HalfWidth` and `HalfHeight`, so these fields must
    // stay adjacent and in this order. The same goes for `Radius` and `Mode` below.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, LocalX)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, Radius)));
    glBindVertexArray(0);
}

GlOverlay::~GlOverlay() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer);
}

// Besides its place and uv, each corner carries its offset from the rectangle's centre and the
// half size, giving the fragment shader a position within the rectangle whatever its place on
// screen.
void GlOverlay::Quad(const Rect2D& a, const glm::vec4& uv, const Color& color, float radius, bool rounded) {
    const float hw = a.Width * 0.5f, hh = a.Height * 0.5f;
    // A corner can't be rounder than half the shorter side: a 40 by 10 area with radius 8 gets 5.
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    const Vertex corners[4] = {
        {a.X, a.Y, uv.x, uv.y, {}, -hw, -hh, hw, hh, r, rounded ? 1.0f : 0.0f},
        {a.X + a.Width, a.Y, uv.z, uv.y, {}, hw, -hh, hw, hh, r, rounded ? 1.0f : 0.0f},
        {a.X + a.Width, a.Y + a.Height, uv.z, uv.w, {}, hw, hh, hw, hh, r, rounded ? 1.0f : 0.0f},
        {a.X, a.Y + a.Height, uv.x, uv.w, {}, -hw, hh, hw, hh, r, rounded ? 1.0f : 0.0f},
    };
    // Corners 0 and 2 are the shared diagonal of the two triangles.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
        Vertex v = corners[k];
        v.Rgba[0] = Byte(color.r);
        v.Rgba[1] = Byte(color.g);
        v.Rgba[2] = Byte(color.b);
        v.Rgba[3] = Byte(color.a);
        vertices.push_back(v);
    }
}

int GlOverlay::Draw(const Draw2D& list, int widthPixels, int heightPixels) {
    if (!Ready() || list.Count() == 0) return 0;
    vertices.clear();
    runs.clear();
    // Call before `Quad`, so that `First` is the index of the command's first vertex. Only
    // neighbouring commands merge: two rectangles, a text and a rectangle give runs of 12, 6 and 6
    // vertices, since joining the last rectangle to the first two would put it under the text.
    const auto begin = [&](GLuint texture) {
        const int first = static_cast<int>(vertices.size());
        if (runs.empty() || runs.back().Texture != texture) runs.push_back({texture, first, 0});
    };
    for (int i = 0; i < list.Count(); ++i) {
        const Draw2D::Command& c = list.At(i);
        switch (c.Type) {
        case Draw2D::Kind::Rect:
        case Draw2D::Kind::RoundedRect:
            begin(textures.White());
            Quad(c.Area, {0, 0, 1, 1}, c.Tint, c.RadiusPixels, c.Type == Draw2D::Kind::RoundedRect);
            break;
        case Draw2D::Kind::Sprite:
            begin(textures.Get(c.Image));
            Quad(c.Area, c.Uv, c.Tint, 0.0f, false);
            break;
        case Draw2D::Kind::Text: {
            // Text is requested at a whole pixel size of at least 1, and the quad is scaled by the
            // remainder. Size 14.6 asks for 15 with scale 0.973, so a picture 150 wide is drawn
            // 146 wide.
            const int pixelSize = std::max(1, static_cast<int>(std::lround(c.SizePixels)));
            const auto& text = textures.Text(c.Text, pixelSize, c.Bold);
            // Leaves the switch before a run is begun, so text without a texture adds nothing.
            if (!text.Id) break;
            const float scale = c.SizePixels / static_cast<float>(pixelSize);
            const float w = static_cast<float>(text.Width) * scale, h = static_cast<float>(text.Height) * scale;
            float x = c.Area.X;
            if (c.Align == TextAlign::Center) x -= w * 0.5f;
            if (c.Align == TextAlign::Right) x -= w;
            begin(text.Id);
            // `Area.X` is the left edge, middle or right edge depending on `Align`, and `Area.Y`
            // is the vertical middle. The corner is rounded to whole pixels; the size is not.
            Quad({std::round(x), std::round(c.Area.Y - h * 0.5f), w, h}, {0, 0, 1, 1}, c.Tint, 0.0f, false);
            break;
        }
        }
        // Recounted after each command, so a run grows while its texture stays the same.
        if (!runs.empty()) runs.back().Count = static_cast<int>(vertices.size()) - runs.back().First;
    }
    if (vertices.empty()) return 0;

    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (vertices.size() > capacity) {
        // Counted in vertices, not bytes. At least doubling keeps reallocations rare as lists
        // grow: from 600, a need for 606 makes room for 1200.
        capacity = std::max(vertices.size(), capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    program.Use();
    glUniform2f(screenSizeUniform, static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: half-transparent over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    int draws = 0;
    for (const Run& run : runs) {
        if (run.Count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, run.Texture);
        glDrawArrays(GL_TRIANGLES, run.First, run.Count);
        ++draws;
    }
    // Blending stays on and depth testing and culling stay off for whatever draws next.
    glBindVertexArray(0);
    return draws;
}

} // namespace Engine
