#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/GlyphAtlas.h"

namespace Engine {

glm::vec2 UiGeometry::WhiteUv() const { return atlas.WhiteUv(); }

void UiGeometry::Bytes(const Color& color, std::uint8_t (&out)[4]) const {
    const auto b = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    out[0] = b(color.r);
    out[1] = b(color.g);
    out[2] = b(color.b);
    out[3] = b(color.a * groupAlpha);
}

UiVertex UiGeometry::Vertex(const glm::vec2& screenPoint, const glm::vec2& uv, const std::uint8_t (&rgba)[4], int slot) {
    UiVertex v;
    v.X = screenPoint.x;
    v.Y = screenPoint.y;
    v.U = uv.x;
    v.V = uv.y;
    for (int k = 0; k < 4; ++k) v.Rgba[k] = rgba[k];
    v.Slot = static_cast<float>(slot);
    return v;
}

namespace {

struct Corner {
    glm::vec2 P, Uv;
};

/// Cuts a convex polygon (screen corners with their texture coordinates) at one edge of the
/// clip: what lies at or beyond `edge` on `axis` (below it when `keepBelow`) stays. The texture
/// coordinates are affine on the screen, so cut corners read exactly what the pixel there read.
int CutAt(const Corner* in, int n, Corner* out, int axis, float edge, bool keepBelow) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % n];
        const float da = keepBelow ? edge - a.P[axis] : a.P[axis] - edge;
        const float db = keepBelow ? edge - b.P[axis] : b.P[axis] - edge;
        if (da >= 0.0f) out[m++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) {
            const float t = da / (da - db);
            Corner c{a.P + (b.P - a.P) * t, a.Uv + (b.Uv - a.Uv) * t};
            c.P[axis] = edge;
            out[m++] = c;
        }
    }
    return m;
}

} // namespace

void UiGeometry::Clipped(const glm::vec2* points, const glm::vec2* uvs, int count, const std::uint8_t (&rgba)[4], int slot) {
    glm::vec2 lo = points[0], hi = points[0];
    for (int i = 1; i < count; ++i) {
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
    }
    // Nothing of it inside the clip (a mask, the screen): not sent at all.
    if (hi.x <= clipRect.x || hi.y <= clipRect.y || lo.x >= clipRect.z || lo.y >= clipRect.w) return;
    // Masks are cut here, on the corners, not tested pixel by pixel: the pixels then cost the
    // rasterizer nothing more than unmasked ones. Most shapes lie wholly inside.
    Corner a[12], b[12];
    int n = count;
    for (int i = 0; i < count; ++i) a[i] = {points[i], uvs[i]};
    if (lo.x < clipRect.x || lo.y < clipRect.y || hi.x > clipRect.z || hi.y > clipRect.w) {
        n = CutAt(a, n, b, 0, clipRect.x, false);
        n = CutAt(b, n, a, 0, clipRect.z, true);
        n = CutAt(a, n, b, 1, clipRect.y, false);
        n = CutAt(b, n, a, 1, clipRect.w, true);
    }
    // A fan from the first corner (a quad: two triangles, as before).
    for (int i = 1; i + 1 < n; ++i) {
        list.Add(Vertex(a[0].P, a[0].Uv, rgba, slot));
        list.Add(Vertex(a[i].P, a[i].Uv, rgba, slot));
        list.Add(Vertex(a[i + 1].P, a[i + 1].Uv, rgba, slot));
    }
    // Every shape sends an even number of triangles, so that each quad's pair starts at a
    // multiple of six vertices: a software rasterizer recognises a pair there as an upright
    // rectangle and fills it a row at a time. A lone triangle gets an empty one beside it.
    if (n >= 3 && (n - 2) % 2 == 1)
        for (int k = 0; k < 3; ++k) list.Add(Vertex(a[0].P, a[0].Uv, rgba, slot));
}

int UiGeometry::Route(const std::shared_ptr<Texture>& texture, bool exact, glm::vec4& region) {
    const int atlasSlot = exact ? UiDrawList::AtlasExact : UiDrawList::AtlasSmooth;
    if (!texture) {
        const glm::vec2 w = atlas.WhiteUv();
        region = {w.x, w.y, w.x, w.y};
        list.Use(nullptr);
        return UiDrawList::AtlasExact;
    }
    if (texture == atlas.GetTexture()) {
        region = {0.0f, 0.0f, 1.0f, 1.0f};
        list.Use(nullptr);
        return atlasSlot;
    }
    if (atlas.PlaceSprite(texture, region)) {
        list.Use(nullptr);
        return atlasSlot;
    }
    region = {0.0f, 0.0f, 1.0f, 1.0f};
    list.Use(texture);
    return UiDrawList::OwnTexture;
}

void UiGeometry::Quad(const glm::vec2& min, const glm::vec2& max, const glm::vec4& uv, const Color& color,
                      const std::shared_ptr<Texture>& texture, bool exact) {
    if (max.x <= min.x || max.y <= min.y) return;
    std::uint8_t rgba[4];
    Bytes(color, rgba);
    if (rgba[3] == 0) return;
    const glm::vec2 p[4] = {screen.Apply(min), screen.Apply({max.x, min.y}), screen.Apply(max), screen.Apply({min.x, max.y})};
    const glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3])), hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
    if (hi.x <= clipRect.x || hi.y <= clipRect.y || lo.x >= clipRect.z || lo.y >= clipRect.w) return;
    glm::vec4 region;
    const int slot = Route(texture, exact, region);
    // The part `uv` of the texture, inside its region of the atlas (or of itself).
    const glm::vec2 r0{region.x, region.y}, rs{region.z - region.x, region.w - region.y};
    const glm::vec4 t{r0.x + uv.x * rs.x, r0.y + uv.y * rs.y, r0.x + uv.z * rs.x, r0.y + uv.w * rs.y};
    const glm::vec2 uvs[4] = {{t.x, t.y}, {t.z, t.y}, {t.z, t.w}, {t.x, t.w}};
    Clipped(p, uvs, 4, rgba, slot);
}

void UiGeometry::Triangle(const glm::vec2 (&p)[3], const glm::vec2 (&uv)[3], const Color& color,
                          const std::shared_ptr<Texture>& texture) {
    std::uint8_t rgba[4];
    Bytes(color, rgba);
    if (rgba[3] == 0) return;
    glm::vec4 region;
    const int slot = Route(texture, false, region);
    const glm::vec2 r0{region.x, region.y}, rs{region.z - region.x, region.w - region.y};
    const glm::vec2 points[3] = {screen.Apply(p[0]), screen.Apply(p[1]), screen.Apply(p[2])};
    const glm::vec2 uvs[3] = {r0 + uv[0] * rs, r0 + uv[1] * rs, r0 + uv[2] * rs};
    Clipped(points, uvs, 3, rgba, slot);
}

} // namespace Engine
