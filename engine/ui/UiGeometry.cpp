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

UiVertex UiGeometry::Vertex(const glm::vec2& local, const glm::vec2& uv, const std::uint8_t (&rgba)[4], int slot) const {
    UiVertex v;
    const glm::vec2 p = screen.Apply(local);
    v.X = p.x;
    v.Y = p.y;
    v.U = uv.x;
    v.V = uv.y;
    for (int k = 0; k < 4; ++k) v.Rgba[k] = rgba[k];
    v.ClipX0 = clipRect.x;
    v.ClipY0 = clipRect.y;
    v.ClipX1 = clipRect.z;
    v.ClipY1 = clipRect.w;
    v.Slot = static_cast<float>(slot);
    return v;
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
    // Nothing of it inside the clip (a mask, the screen): not sent at all.
    const glm::vec2 p0 = screen.Apply(min), p1 = screen.Apply({max.x, min.y}), p2 = screen.Apply(max), p3 = screen.Apply({min.x, max.y});
    const glm::vec2 lo = glm::min(glm::min(p0, p1), glm::min(p2, p3)), hi = glm::max(glm::max(p0, p1), glm::max(p2, p3));
    if (hi.x <= clipRect.x || hi.y <= clipRect.y || lo.x >= clipRect.z || lo.y >= clipRect.w) return;
    glm::vec4 region;
    const int slot = Route(texture, exact, region);
    // The part `uv` of the texture, inside its region of the atlas (or of itself).
    const glm::vec2 r0{region.x, region.y}, rs{region.z - region.x, region.w - region.y};
    const glm::vec4 t{r0.x + uv.x * rs.x, r0.y + uv.y * rs.y, r0.x + uv.z * rs.x, r0.y + uv.w * rs.y};
    const UiVertex a = Vertex(min, {t.x, t.y}, rgba, slot);
    const UiVertex b = Vertex({max.x, min.y}, {t.z, t.y}, rgba, slot);
    const UiVertex c = Vertex(max, {t.z, t.w}, rgba, slot);
    const UiVertex d = Vertex({min.x, max.y}, {t.x, t.w}, rgba, slot);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Add(a);
    list.Add(c);
    list.Add(d);
}

void UiGeometry::Triangle(const glm::vec2 (&p)[3], const glm::vec2 (&uv)[3], const Color& color,
                          const std::shared_ptr<Texture>& texture) {
    std::uint8_t rgba[4];
    Bytes(color, rgba);
    if (rgba[3] == 0) return;
    glm::vec4 region;
    const int slot = Route(texture, false, region);
    const glm::vec2 r0{region.x, region.y}, rs{region.z - region.x, region.w - region.y};
    for (int i = 0; i < 3; ++i) list.Add(Vertex(p[i], r0 + uv[i] * rs, rgba, slot));
}

} // namespace Engine
