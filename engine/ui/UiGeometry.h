#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/math/Rect2D.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class GlyphAtlas;

/// What a graphic draws into while the canvas fills its draw list: the graphic's rect and where
/// its units land on the screen, the alpha of its canvas groups, the clip of its masks, and
/// triangle helpers that take local (pivot-relative) canvas units.
class UiGeometry {
public:
    UiGeometry(UiDrawList& list, GlyphAtlas& atlas) : list(list), atlas(atlas) {}

    /// Set by the canvas before each graphic.
    void Begin(const Rect2D& localRect, const Affine2& toScreen, float alpha, const glm::vec4& clip, float scaleFactor) {
        rect = localRect;
        screen = toScreen;
        groupAlpha = alpha;
        clipRect = clip;
        scale = scaleFactor;
    }

    const Rect2D& LocalRect() const { return rect; }
    const Affine2& ToScreen() const { return screen; }
    float Alpha() const { return groupAlpha; }
    /// Pixels per canvas unit of the canvas (without the widgets' own scale).
    float ScaleFactor() const { return scale; }
    GlyphAtlas& Atlas() { return atlas; }

    /// An axis-aligned (in local units) rectangle from `min` to `max` with texture part `uv`
    /// (u0, v0, u1, v1) of `texture` (the atlas itself, a sprite, or null for plain colour).
    /// `exact`: the part is read texel for texel (a glyph on whole pixels, the uniform middle of
    /// a nine-slice).
    void Quad(const glm::vec2& min, const glm::vec2& max, const glm::vec4& uv, const Color& color,
              const std::shared_ptr<Texture>& texture, bool exact = false);
    /// One triangle, corners in local units.
    void Triangle(const glm::vec2 (&p)[3], const glm::vec2 (&uv)[3], const Color& color,
                  const std::shared_ptr<Texture>& texture);
    /// The texture coordinates of plain colour.
    glm::vec2 WhiteUv() const;

private:
    static UiVertex Vertex(const glm::vec2& screenPoint, const glm::vec2& uv, const std::uint8_t (&rgba)[4], int slot);
    /// A convex shape (3 or 4 screen corners) cut to the clip, as triangles.
    void Clipped(const glm::vec2* points, const glm::vec2* uvs, int count, const std::uint8_t (&rgba)[4], int slot);
    /// Where `texture`'s coordinates go and which slot reads them; opens the right batch.
    int Route(const std::shared_ptr<Texture>& texture, bool exact, glm::vec4& region);
    void Bytes(const Color& color, std::uint8_t (&out)[4]) const;

    UiDrawList& list;
    GlyphAtlas& atlas;
    Rect2D rect;
    Affine2 screen;
    float groupAlpha = 1.0f;
    glm::vec4 clipRect{-1e9f, -1e9f, 1e9f, 1e9f};
    float scale = 1.0f;
};

} // namespace Engine
